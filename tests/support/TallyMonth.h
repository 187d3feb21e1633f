#pragma once

#include "support/AprilMonth.h"

#include <QJsonObject>
#include <QStringList>

// April's books with a voucher or bill in every group of the reconciliation: beyond April's own
// (written, below Rs.1, another state's party, not in the stock book, no party), a purchase whose
// party has no account, one whose bill date is infinity, a debit note of another state's party,
// one without an account, and a cash bill whose sale amount is NaN. None of them is written, so
// the files stay April's.
namespace tally {

inline void Load(const TestDataFile& books) {
    april::Load(books);
    books.exec(QStringLiteral(
        "insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, pur_act, cn_act,"
        " recact, amount, out_state, unact) values"
        " (1007, '2014-04-20', 'PR', '1', 'NO/1', '2014-04-20', 199, 0, 16, 60, 0, 0),"
        " (1007, '2014-04-20', 'PR', '1', 'NO/1', '2014-04-20', 199, 0, 20, 3, 0, 0),"
        " (1008, '2014-04-21', 'PR', '1', 'INF/2', 'infinity', 101, 0, 16, 70, 0, 0),"
        " (1008, '2014-04-21', 'PR', '1', 'INF/2', 'infinity', 101, 0, 20, 7, 0, 0);"
        "insert into daybok (vno, vdate, v_type, bill_no, pur_bill_no, bill_dt, dn_act, cn_act,"
        " payact, amount, out_state, unact, vat_dn) values"
        " (2005, '2014-04-22', 'DN', '1', 'DN-CH', '2014-04-22', 104, 0, 16, 300, 0, 0, 5),"
        " (2005, '2014-04-22', 'DN', '1', 'DN-CH', '2014-04-22', 104, 0, 20, 15, 0, 0, 5),"
        " (2006, '2014-04-23', 'DN', '1', 'DN-NO', '2014-04-23', 199, 0, 16, 40, 0, 0, 5),"
        " (2006, '2014-04-23', 'DN', '1', 'DN-NO', '2014-04-23', 199, 0, 20, 2, 0, 0, 5);"
        "insert into bills (cash_no, credit_no, inv_date, sale4_amt, sale0_amt, sale12_amt, disc_4,"
        " disc_12, disc_0, vat4_amt, vat12_amt) values"
        " (20, 0, '2014-04-24', 'NaN', 0, 0, 0, 0, 0, 4.5, 0)"));
}

// Each file's groups by hand, as "count basic vat": books, written, below Rs.1, left out for
// another reason, another state's party, not in the stock book; then the label's VAT, the written
// VAT, the counted VAT of bills below Rs.1 and the rounding.
//
// Purchases: written 1001 (12500.50, 700.02), 1002 (1200, 48), 1005 (3000.125, 150.006),
// 1006 (800, 40); below 1004 (0.75, 0.03); left out 1007 (60, 3) and 1008 (70, 7); another state
// 1003 (5000, 250). Label 938.056 = 938.026 + 0.03.
// Debit notes: written 2001 (1500, 75), 2003 (200, 10); below 2004 (0.50, 0.25); left out 2006
// (40, 2); another state 2005 (300, 15); not in the stock book 2002 (100, 5).
// Sales: written cash 1 (785, 43.60), 17 (500, 25), credit 5 (1000, 40), 6 (100.01, 12.00);
// below cash 2 (0.80, 0); left out cash 20 (NaN read as 0, 4.50). The VAT below Rs.1 does not
// count.
// Credit notes: written 3001 (230, 9.20), 3002 (10.12, 1.22); below 3003 (0.50, 0.02); left out
// 3004 (100, 4).
inline const QHash<QString, QStringList> kFigures = {
    {"purchase",
     {"8 22631.38 1198.06", "4 17500.63 938.03", "1 0.75 0.03", "2 130.00 10.00",
      "1 5000.00 250.00", "0 0.00 0.00", "938.06 938.03 0.03 0.00"}},
    {"debit_note",
     {"6 2140.50 107.25", "2 1700.00 85.00", "1 0.50 0.25", "1 40.00 2.00", "1 300.00 15.00",
      "1 100.00 5.00", "85.25 85.00 0.25 0.00"}},
    {"sales",
     {"6 2385.81 125.10", "4 2385.01 120.60", "1 0.80 0.00", "1 0.00 4.50", "0 0.00 0.00",
      "0 0.00 0.00", "120.60 120.60 0.00 0.00"}},
    {"credit_note",
     {"4 340.62 14.44", "2 240.12 10.42", "1 0.50 0.02", "1 100.00 4.00", "0 0.00 0.00",
      "0 0.00 0.00", "10.44 10.42 0.02 0.00"}},
};

// The same figures read from quillon-cli's JSON object of one kind.
inline QStringList FiguresOf(const QJsonObject& kind) {
    QStringList figures;
    for (const char* group :
         {"books", "written", "below_minimum", "left_out", "out_of_state", "not_in_stock"}) {
        const QJsonObject g = kind.value(group).toObject();
        figures << QStringLiteral("%1 %2 %3")
                       .arg(g.value("count").toInt())
                       .arg(g.value("basic").toString(), g.value("vat").toString());
    }
    const QJsonObject label = kind.value("label").toObject();
    figures << QStringList{label.value("vat").toString(), label.value("written_vat").toString(),
                           label.value("left_out_vat").toString(),
                           label.value("rounding").toString()}
                   .join(' ');
    return figures;
}

} // namespace tally
