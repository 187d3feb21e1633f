#include "run/GenerationRun.h"
#include "support/ReturnFixture.h"

#include <QRegularExpression>

using namespace quillon;

namespace {

// Dates in the financial year 2014-15 and outside it, at the edges of months and years.
const QStringList kDates = {"2013-04-30", "2014-03-31", "2014-04-01", "2014-04-30",
                            "2014-05-01", "2014-12-31", "2015-01-01", "2015-03-31",
                            "2015-04-01", "2016-04-15", "2016-01-20", "1999-01-31"};

class MonthDatesTest : public ReturnFixture {
protected:
    MonthDatesTest() {
        QStringList sql;
        for (int i = 0; i < kDates.size(); ++i) {
            const QString d = kDates.at(i);
            sql << QStringLiteral("insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, "
                                  "pur_act, dn_act, recact, payact, amount) values "
                                  "(%1, '%2', 'PR', 'P%1', '%2', 1, null, 16, null, 100), "
                                  "(%3, '%2', 'DN', 'D%1', '%2', null, 1, null, 16, 100)")
                       .arg(i + 1)
                       .arg(d)
                       .arg(i + 101)
                << QStringLiteral("insert into bills (cash_no, inv_date, sale4_amt) values "
                                  "(%1, '%2', 100)")
                       .arg(i + 1)
                       .arg(d)
                << QStringLiteral("insert into inventory (vno, op, vdate, supcode, cr_note_no, "
                                  "p_rate, p_sqty) values (%1, 2, '%2', 1, %3, 100, 1)")
                       .arg(i + 201)
                       .arg(d)
                       .arg(i + 1);
        }
        books.exec(sql.join(";\n"));
    }

    // The bills of each kind's file for the month, by the place of their date in kDates (from 1).
    QStringList written(int month) {
        const RunRequest request{month, books.name(), "29710123456", 2014,
                                 QDir::toNativeSeparators(program.path())};
        GenerateReturns(session, request, errors, messages);
        QStringList kinds;
        static const QRegularExpression number(
            QStringLiteral("<(?:InvNo|DebitNo|CreditNo)>[PDC]?(\\d+)</"));
        for (const ReturnKind* kind : FileKinds()) {
            QStringList places;
            const QString text = QString::fromLatin1(read(
                QString("%1/%2").arg(MonthCode(month), ReturnFileName(MonthCode(month), *kind))));
            for (const QRegularExpressionMatch& match : number.globalMatch(text))
                places << match.captured(1);
            places.sort();
            kinds << kind->naming.kind + ": " + places.join(' ');
        }
        return kinds;
    }
};

} // namespace

// Every kind takes the bills dated in the month of any year, as it always has, the month's own
// dates of the financial year and those of other years alike, and no date of another month.
TEST_F(MonthDatesTest, AMonthIsItsDatesOfEveryYear) {
    for (const int month : {4, 1, 3, 12}) {
        QStringList places;
        for (int i = 0; i < kDates.size(); ++i)
            if (QDate::fromString(kDates.at(i), Qt::ISODate).month() == month)
                places << QString::number(i + 1);
        places.sort();
        QStringList expected;
        for (const ReturnKind* kind : FileKinds())
            expected << kind->naming.kind + ": " + places.join(' ');
        EXPECT_EQ(written(month).join('\n').toStdString(), expected.join('\n').toStdString())
            << "month " << month;
    }
}
