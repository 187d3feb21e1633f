#include "cli/CliArguments.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

using quillon::ParseMonth;

namespace {
using MonthCase = std::pair<const char*, std::optional<int>>;
class ParseMonthTest : public testing::TestWithParam<MonthCase> {};
} // namespace

TEST_P(ParseMonthTest, ByNameOrNumber) {
    EXPECT_EQ(ParseMonth(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseMonthTest,
    testing::Values(MonthCase{"APR", 4}, MonthCase{"apr", 4}, MonthCase{"Mar", 3},
                    MonthCase{"JAN", 1}, MonthCase{"4", 4}, MonthCase{"12", 12}, MonthCase{"01", 1},
                    MonthCase{"0", std::nullopt}, MonthCase{"13", std::nullopt},
                    MonthCase{"APRIL", std::nullopt}, MonthCase{"", std::nullopt}),
    [](const testing::TestParamInfo<MonthCase>& info) {
        return CaseName(info.param.first, info.index);
    });

TEST(CliArgumentsTest, TheTwoForms) {
    const quillon::CliArguments list =
        quillon::ParseArguments({"quillon-cli", "--folder", "/x", "--list"});
    EXPECT_TRUE(list.error.isEmpty());
    EXPECT_TRUE(list.list);
    EXPECT_EQ(list.folder, "/x");
    const quillon::CliArguments run =
        quillon::ParseArguments({"quillon-cli", "shop;1", "--json", "nov"});
    EXPECT_TRUE(run.error.isEmpty());
    EXPECT_TRUE(run.json);
    EXPECT_EQ(run.dataFile, "shop;1");
    EXPECT_EQ(run.month, 11);
}
