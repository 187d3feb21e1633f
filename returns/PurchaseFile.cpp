#include "returns/PurchaseFile.h"

#include "returns/DaybookSums.h"
#include "returns/MonthFilter.h"
#include "returns/PartyLookup.h"
#include "returns/PartyVoucher.h"

namespace quillon {

// One voucher is one purchase: the list groups by the voucher number alone, so that a voucher
// whose lines differ in bill_no or cn_act is still written once and counted once. Its sums and its
// party come with it; vouchers of one date are in the order of their numbers.
QString PurchaseVoucherQuery(const ReturnContext& context) {
    return PartyVoucherQuery(
        QStringLiteral(
            "select vno as vn,pg_catalog.max(vdate) as b_dt,pg_catalog.max(pur_bill_no) as b_no,"
            "pg_catalog.max(pur_act) as pur_act,pg_catalog.max(bill_dt)::pg_catalog.text as "
            "bill_date from "
            "daybok where out_state=0 and unact=0 and v_type='PR' and "
            "%1 group by vno")
            .arg(InMonth(QStringLiteral("vdate"), context.month, context.startYear)),
        QString(), QStringLiteral("PR"), QStringLiteral("recact"), QStringLiteral("pur_act"));
}

ReturnOutcome GeneratePurchaseFile(ReturnContext& context) {
    ReturnGenerator generator(context, PurchaseFileKind());
    if (!generator.openList(PurchaseVoucherQuery(context)))
        return {};
    generator.start();
    WritePartyVouchers(
        generator,
        {QStringLiteral("pur_act"), false,
         [](const PartyVoucher& purchase, const DaybookSums& sums) {
             // The total of the two as written, each at its 15 digits.
             const Amount net = sums.basic.significant15(), tax = sums.tax.significant15();
             return QStringList{purchase.selTin,     purchase.selName,     purchase.number,
                                purchase.dateText,   AmountText(net),      AmountText(tax),
                                QStringLiteral("0"), AmountText(net + tax)};
         }});
    return generator.finish();
}

} // namespace quillon
