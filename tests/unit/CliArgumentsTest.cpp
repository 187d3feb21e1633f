#include "cli/CliArguments.h"

#include <gtest/gtest.h>

using quillon::ParseMonth;

TEST(CliArgumentsTest, MonthsByNameOrNumber) {
    const std::pair<const char*, std::optional<int>> cases[] = {{"APR", 4},
                                                                {"apr", 4},
                                                                {"Mar", 3},
                                                                {"JAN", 1},
                                                                {"4", 4},
                                                                {"12", 12},
                                                                {"01", 1},
                                                                {"0", std::nullopt},
                                                                {"13", std::nullopt},
                                                                {"APRIL", std::nullopt},
                                                                {"", std::nullopt}};
    for (const auto& [text, month] : cases)
        EXPECT_EQ(ParseMonth(text), month) << text;
}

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
