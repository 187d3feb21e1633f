#include "run/TallyTable.h"

#include <gtest/gtest.h>

using namespace quillon;

namespace {

// A purchase file whose written VAT and counted VAT below Rs.1 are each half a paisa: each rounds
// up on its own, their exact sum only to one paisa.
std::array<ReturnOutcome, 4> HalfPaisaPurchases() {
    std::array<ReturnOutcome, 4> files;
    ReturnOutcome& purchases = files[0];
    purchases.tally.written.add(10, 0.005);
    purchases.tally.belowMinimum.add(0.5, 0.005);
    TaxTotal label;
    label.add(0.005);
    label.add(0.005);
    purchases.totalText = label.text();
    return files;
}

} // namespace

TEST(TallyTableTest, TheLabelLineExplainsTheRoundingToThePaisa) {
    const std::array<TallyTable, 4> tables = TallyTables(HalfPaisaPurchases());
    EXPECT_EQ(tables[0].labelLine,
              "VAT of the label 0.01 = 0.01 written + 0.01 left out below Rs.1 - 0.01 rounding");
    EXPECT_EQ(tables[2].labelLine,
              "VAT of the label 0.00 = 0.00 written (the VAT of bills below Rs.1 does not count)");
}

TEST(TallyTableTest, EachKindShowsTheGroupsItCanHave) {
    const std::array<TallyTable, 4> tables = TallyTables(HalfPaisaPurchases());
    const auto captions = [](const TallyTable& table) {
        QStringList shown;
        for (const TallyLine& line : table.lines)
            shown << line.caption;
        return shown;
    };
    const QStringList common = {"In the books", "Written to the file", "Left out below Rs.1",
                                "Left out for another reason"};
    EXPECT_EQ(captions(tables[0]), common + QStringList{"Dropped: a party of another state"});
    EXPECT_EQ(captions(tables[1]), common + QStringList({"Dropped: a party of another state",
                                                         "Dropped: not in the stock book"}));
    EXPECT_EQ(captions(tables[2]), common);
    EXPECT_EQ(captions(tables[3]), common);
    EXPECT_EQ(tables[0].lines.first().count, 2);
    EXPECT_EQ(tables[0].lines.first().basic, "10.50");
}

// Sums past what their type holds show as "too large"; the tally never ends the run.
TEST(TallyTableTest, SumsTooLargeAreSaidSo) {
    std::array<ReturnOutcome, 4> files;
    files[2].tally.written.add(8e14, 1);
    files[2].tally.written.add(8e14, 1);
    files[2].totalText = QStringLiteral("2.00");
    const TallyTable sales = TallyTables(files)[2];
    EXPECT_EQ(sales.lines.at(1).count, 2);
    EXPECT_EQ(sales.lines.at(1).basic, "too large");
    EXPECT_EQ(sales.lines.at(0).basic, "too large") << "nor can the books' sum be shown";
    EXPECT_EQ(sales.lines.at(2).basic, "0.00");
}
