#include "returns/CreditNoteFile.h"

#include "db/DbSession.h"
#include "db/BookValues.h"
#include "db/SqlNumber.h"
#include "returns/Omission.h"
#include "returns/PartyLookup.h"
#include "returns/PartyVoucher.h"

namespace quillon {

namespace {

// One figure of a voucher from a query on DbRecordset3, at two decimals, halves to even.
double VoucherFigure(DbSession& session, const QString& query, const QString& column,
                     const QString& shownAs) {
    session.OpenQuery(session.DbRecordset3, session.DbSql3, query);
    return RoundedDouble(AmountOf(session.DbRecordset3, column, shownAs), 2, Rounding::HalfEven);
}

} // namespace

QString CreditNoteVoucherQuery(int month) {
    return QStringLiteral("SELECT vno AS vn FROM inventory WHERE op=2 AND extract(month from vdate)=") +
           QString::number(month) + QStringLiteral(" GROUP BY vno ORDER BY MAX(cr_note_no), vno");
}

ReturnOutcome GenerateCreditNoteFile(ReturnContext& context) {
    ReturnGenerator generator(context, CreditNoteReturn());
    DbSession& session = context.session;
    Recordset& row = session.DbRecordset3;
    if (!generator.openList(CreditNoteVoucherQuery(context.month)))
        return {};

    UploadFile& file = generator.start();
    for (Recordset& vouchers = generator.list(); !vouchers.eof(); vouchers.moveNext()) {
        BillName name{QStringLiteral("cr_note_no"), QStringLiteral("vdate")};
        PartyLookup party;
        double net = 0, vat = 0;
        try {
            const QString vn = SqlNumber(VoucherNumber(vouchers));
            session.OpenQuery(row, session.DbSql3,
                              QStringLiteral("SELECT MAX(supcode) as sup_code FROM inventory WHERE vno=") + vn);
            const std::optional<std::int64_t> partyCode =
                WholeNumber(row, QStringLiteral("sup_code"), QStringLiteral("supcode"));
            party = LookupParty(session, partyCode, PartyScope::Any);

            session.OpenQuery(row, session.DbSql3,
                              QStringLiteral("SELECT MAX(vdate)::text as cn_dt,MAX(cr_note_no) AS cn_no FROM "
                                             "inventory WHERE vno=") + vn);
            name.number = TextOf(row, QStringLiteral("cn_no"), name.numberColumn);
            name.date = DateTextOf(row, QStringLiteral("cn_dt"), name.dateColumn);
            if (party.status != PartyLookup::Found) {
                generator.report(MissingAccountText(generator.kind(), *name.number, *name.date, partyCode));
                continue;
            }

            // NULL rates, quantities, discounts or VAT figures count as 0 within a line.
            net = VoucherFigure(
                session,
                QStringLiteral("SELECT COALESCE(SUM((COALESCE(p_rate,0)*COALESCE(p_sqty,0))-"
                               "(COALESCE(inventory.p_rate,0)*.01*COALESCE(inventory.disc,0)*"
                               "COALESCE(inventory.p_sqty,0))),0) AS net_val FROM inventory WHERE vno=") + vn,
                QStringLiteral("net_val"), QStringLiteral("net value"));
            vat = VoucherFigure(
                session,
                QStringLiteral("SELECT COALESCE(SUM(COALESCE(inventory.vat4_amt,0)+"
                               "COALESCE(inventory.vat12_amt,0)),0) AS tax_amt FROM inventory WHERE vno=") + vn,
                QStringLiteral("tax_amt"), QStringLiteral("VAT amount"));
        } catch (const UnreadableValue& value) {
            generator.leaveOut(name, value);
            continue;
        }
        const QString& number = *name.number;
        const QString& date = *name.date;
        generator.countTax(vat); // counts even where the note is left out below
        if (net < kMinimumBasicAmount) {
            generator.omit(number, date);
            continue;
        }
        file.openRecord(generator.kind());
        file.writeValue("CreditNo", number, true);
        file.writeValue("CreditDate", date);
        file.writeValue("PurTin", party.selTin);
        file.writeValue("PurName", party.selName, true);
        file.writeValue("NetVal", AmountText(net), true);
        file.writeValue("TaxCh", AmountText(vat));
        file.writeValue("OthCh", QStringLiteral("0"));
        file.writeValue("TotCh", AmountText(net + vat));
        file.writeValue("OrgInvNo", QStringLiteral("NA"));
        file.writeValue("OrgInvDate", date);
        file.closeRecord(generator.kind());
    }
    return generator.finish();
}

} // namespace quillon
