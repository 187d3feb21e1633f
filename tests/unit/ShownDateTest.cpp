/*
 * Checks that ShownDate writes a date as two-digit day, two-digit month and four-digit year. The
 * separator comes from the system, so the cases match a pattern and do not name a character.
 */
#include "db/DataFileSelection.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

struct ShownDateCase {
    QDate date;
    // Must have exactly two groups, one for each separator, since the test compares group 1 with
    // group 2.
    const char* pattern;
    friend void PrintTo(const ShownDateCase& c, std::ostream* os) {
        *os << c.date.toString(Qt::ISODate).toStdString();
    }
};

class ShownDateTest : public testing::TestWithParam<ShownDateCase> {};

TEST_P(ShownDateTest, DayMonthYearWithTheSystemSeparator) {
    const QString shown = quillon::ShownDate(GetParam().date);
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(GetParam().pattern)).match(shown);
    ASSERT_TRUE(match.hasMatch()) << shown.toStdString();
    // The pattern alone would let 01.04/2014 through; both separators have to be the same.
    EXPECT_EQ(match.captured(1), match.captured(2));
}

// The second case pins the start date of a selection nobody has filled in: 30 December 1899.
INSTANTIATE_TEST_SUITE_P(Dates, ShownDateTest,
                         testing::Values(ShownDateCase{QDate(2014, 4, 1), "^01(\\D)04(\\D)2014$"},
                                         ShownDateCase{quillon::CompanySelection().startDate,
                                                       "^30(\\D)12(\\D)1899$"}));
