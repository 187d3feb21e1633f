#include "returns/SalesFile.h"

#include "db/BookValues.h"
#include "db/DbSession.h"
#include "returns/MonthFilter.h"
#include "returns/PartyLookup.h"

namespace quillon {

namespace {

struct BillKind {
    const char* entry; // as a hint names the bill
    QString numberColumn;
    QString purchaserName;
    QString prefix;
};

const BillKind kCash{"cash bill", QStringLiteral("cash_no"), QStringLiteral("CASH SALES"),
                     QStringLiteral("C")};
const BillKind kCredit{"credit bill", QStringLiteral("credit_no"), QStringLiteral("CREDIT SALES"),
                       QStringLiteral("CR")};

// A bill's amounts as its query gives them, at the two decimals a label shows.
Amount TwoDecimals(const Recordset& row, const QString& column, const QString& shownAs) {
    return TwoDecimalsShown(AmountOf(row, column, shownAs));
}

Amount SaleAmount(const Recordset& row) {
    return TwoDecimals(row, QStringLiteral("sal_amt"), QStringLiteral("sale amount"));
}

Amount SaleVat(const Recordset& row) {
    return TwoDecimals(row, QStringLiteral("tax_amt"), QStringLiteral("VAT amount"));
}

// Writes the bills of the open list.
void WriteBills(ReturnGenerator& generator, const BillKind& kind) {
    for (Recordset& bills = generator.list(); !bills.eof(); bills.moveNext()) {
        BillName name{kind.numberColumn, QStringLiteral("inv_date")};
        Amount basic, vat;
        try {
            name.number = TextOf(bills, kind.numberColumn);
            name.date = DateTextOf(bills, QStringLiteral("dt"), name.dateColumn);
            basic = SaleAmount(bills);
            vat = SaleVat(bills);
        } catch (const UnreadableValue& value) {
            generator.leaveOutUnreadable(name, value, ReadableAmounts(bills, SaleAmount, SaleVat));
            continue;
        }
        const QString& number = *name.number;
        const QString& date = *name.date;
        if (basic < kMinimumBasicAmount) {
            generator.leaveOutBelowMinimum({basic, vat}, number, date);
            continue;
        }
        generator.countTax(vat);
        generator.countUrd(basic, vat);

        // The bill's entry from its number as read: a number that is not whole (a numeric column
        // with a fraction) names no entry, and is still written as the books hold it.
        bool whole = false;
        const qlonglong entry = number.toLongLong(&whole);
        generator.writeRecord({kDefaultTin, kind.purchaserName, kind.prefix + number, date,
                               AmountText(basic), AmountText(vat), QStringLiteral("0"),
                               AmountText(basic + vat)},
                              {basic, vat}, {whole ? kind.entry : nullptr, entry});
    }
}

} // namespace

// Each amount column counts as 0 where it is NULL, so that one missing discount or VAT figure
// never blanks out a bill's whole amount.
QString CashBillQuery(const ReturnContext& context) {
    return QStringLiteral(
               "SELECT cash_no,pg_catalog.max(inv_date)::pg_catalog.text AS "
               "dt,COALESCE(pg_catalog.sum(COALESCE(sale4_amt,0)+"
               "COALESCE(sale0_amt,0)+COALESCE(sale12_amt,0))-pg_catalog.sum(COALESCE(disc_4,0)+"
               "COALESCE(disc_12,0)+COALESCE(disc_0,0)),0) AS "
               "sal_amt,COALESCE(pg_catalog.sum(COALESCE(vat4_amt,0)+"
               "COALESCE(vat12_amt,0)),0) AS tax_amt FROM bills WHERE cash_no>0 AND ") +
           InMonth(QStringLiteral("inv_date"), context.month, context.startYear) +
           QStringLiteral(" GROUP BY cash_no ORDER BY cash_no");
}

QString CreditBillQuery(const ReturnContext& context) {
    return QStringLiteral(
               "SELECT credit_no,pg_catalog.max(inv_date)::pg_catalog.text AS "
               "dt,COALESCE(pg_catalog.sum(COALESCE(sale4_amt,0)+"
               "COALESCE(sale0_amt,0)+COALESCE(sale12_amt,0)),0) AS "
               "sal_amt,COALESCE(pg_catalog.sum("
               "COALESCE(vat4_amt,0)+COALESCE(vat12_amt,0)),0) AS tax_amt FROM bills WHERE "
               "credit_no>0 AND ") +
           InMonth(QStringLiteral("inv_date"), context.month, context.startYear) +
           QStringLiteral(" GROUP BY credit_no ORDER BY credit_no");
}

ReturnOutcome GenerateSalesFile(ReturnContext& context) {
    ReturnGenerator generator(context, SalesFileKind());
    // Each list is read once: the credit bills are looked at first only where the month has no
    // cash bill, to know whether there is anything to write.
    const bool cash = generator.openList(CashBillQuery(context));
    if (!cash && !generator.openList(CreditBillQuery(context)))
        return {};
    generator.start();
    if (cash) {
        WriteBills(generator, kCash);
        generator.openList(CreditBillQuery(context));
    }
    WriteBills(generator, kCredit);
    return generator.finish();
}

} // namespace quillon
