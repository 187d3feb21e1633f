#include "returns/DebitNoteFile.h"

#include "db/DbSession.h"
#include "db/BookValues.h"
#include "db/SqlNumber.h"
#include "returns/DaybookSums.h"
#include "returns/PartyVoucher.h"

namespace quillon {

namespace {

// A debit note flagged vat_dn 0 counts only where the stock book holds its voucher.
bool PassesInventoryTest(DbSession& session, const Recordset& voucherRow, std::int64_t voucher) {
    if (voucherRow.isNull(QStringLiteral("vat_dn")) ||
        AmountOf(voucherRow, QStringLiteral("vat_dn")) != 0)
        return true;
    session.OpenQuery(session.DbRecordset3, session.DbSql3,
                      QStringLiteral("select vno from inventory where vno=") + SqlNumber(voucher));
    return !session.DbRecordset3.eof();
}

} // namespace

// Grouped by the voucher number alone, as the purchase list is: one voucher, one debit note.
QString DebitNoteVoucherQuery(int month) {
    return QStringLiteral("select distinct(vno) as vn, max(vdate) as b_dt, max(pur_bill_no) as b_no, "
                          "max(dn_act) as dn_act,max(bill_dt)::text as bill_date, max(vat_dn) as vat_dn  "
                          "from daybok ") +
           QStringLiteral(" where unact= 0 and  v_type='DN'  and extract(month from vdate)=") +
           QString::number(month) + QStringLiteral("  group by vno order by b_dt");
}

ReturnOutcome GenerateDebitNoteFile(ReturnContext& context) {
    ReturnGenerator generator(context, DebitNoteReturn());
    DbSession& session = context.session;
    if (!generator.openList(DebitNoteVoucherQuery(context.month)))
        return {};

    UploadFile& file = generator.start();
    for (Recordset& vouchers = generator.list(); !vouchers.eof(); vouchers.moveNext()) {
        BillName name{QStringLiteral("pur_bill_no"), QStringLiteral("bill_dt")};
        std::optional<PartyVoucher> note;
        DaybookSums sums;
        try {
            const std::int64_t voucher = VoucherNumber(vouchers);
            if (!PassesInventoryTest(session, vouchers, voucher))
                continue;
            note = VoucherWithParty(generator, vouchers, QStringLiteral("dn_act"), name);
            if (!note)
                continue;
            sums = SumVoucher(session, QStringLiteral("DN"), QStringLiteral("payact"), voucher);
        } catch (const UnreadableValue& value) {
            generator.leaveOut(name, value);
            continue;
        }
        generator.countTax(sums.tax);
        if (sums.basic < kMinimumBasicAmount) {
            generator.omit(note->number, note->dateText, note->selName);
            continue;
        }
        file.openRecord(generator.kind());
        file.writeValue("DebitNo", note->number, true);
        file.writeValue("DebitDate", note->dateText);
        file.writeValue("SelTin", note->selTin);
        file.writeValue("SelName", note->selName, true);
        file.writeValue("NetVal", AmountText(sums.basic), true);
        file.writeValue("TaxCh", AmountText(sums.tax));
        file.writeValue("OthCh", QStringLiteral("0"));
        file.writeValue("TotCh", AmountText(sums.basic + sums.tax));
        file.writeValue("OrgInvNo", QStringLiteral("NA"));
        file.writeValue("OrgInvDate", note->dateText);
        file.closeRecord(generator.kind());
    }
    return generator.finish();
}

} // namespace quillon
