#include "returns/PurchaseFile.h"

#include "db/BookValues.h"
#include "db/DbSession.h"
#include "returns/DaybookSums.h"
#include "returns/PartyLookup.h"
#include "returns/PartyVoucher.h"

namespace quillon {

// One voucher is one purchase: the list groups by the voucher number alone, so that a voucher
// whose lines differ in bill_no or cn_act is still written once and counted once.
QString PurchaseVoucherQuery(int month) {
    return QStringLiteral("select distinct(vno) as vn, max(vdate) as b_dt, max(pur_bill_no) as b_no, "
                          "max(pur_act) as pur_act,max(bill_dt)::text as bill_date  from daybok ") +
           QStringLiteral(" where out_state=0 and unact= 0 and  v_type='PR' and "
                          "extract(month from vdate)=") +
           QString::number(month) + QStringLiteral("  group by vno order by b_dt");
}

ReturnOutcome GeneratePurchaseFile(ReturnContext& context, UrdFigures& purchasesUrd) {
    ReturnGenerator generator(context, PurchaseReturn());
    DbSession& session = context.session;
    if (!generator.openList(PurchaseVoucherQuery(context.month)))
        return {};

    UploadFile& file = generator.start();
    for (Recordset& vouchers = generator.list(); !vouchers.eof(); vouchers.moveNext()) {
        BillName name{QStringLiteral("pur_bill_no"), QStringLiteral("bill_dt")};
        std::optional<PartyVoucher> purchase;
        DaybookSums sums;
        try {
            const std::int64_t voucher = VoucherNumber(vouchers);
            purchase = VoucherWithParty(generator, vouchers, QStringLiteral("pur_act"), name);
            if (!purchase)
                continue;
            sums = SumVoucher(session, QStringLiteral("PR"), QStringLiteral("recact"), voucher);
        } catch (const UnreadableValue& value) {
            generator.leaveOut(name, value);
            continue;
        }
        generator.countTax(sums.tax); // counts even where the bill is left out below
        if (sums.basic < kMinimumBasicAmount) {
            generator.omit(purchase->number, purchase->dateText, purchase->selName);
            continue;
        }
        if (purchase->selTin == kDefaultTin)
            generator.countUrd(purchasesUrd, sums.basic, sums.tax);
        const QString net = AmountText(sums.basic), tax = AmountText(sums.tax);
        file.openRecord(generator.kind());
        file.writeValue("SelTin", purchase->selTin);
        file.writeValue("SelName", purchase->selName, true);
        file.writeValue("InvNo", purchase->number, true);
        file.writeValue("InvDate", purchase->dateText);
        file.writeValue("NetVal", net, true);
        file.writeValue("TaxCh", tax);
        file.writeValue("OthCh", QStringLiteral("0"));
        file.writeValue("TotCh", AmountText(net.toDouble() + tax.toDouble()));
        file.closeRecord(generator.kind());
    }
    return generator.finish();
}

} // namespace quillon
