#include "base/Money.h"

#include "base/QuillonError.h"
#include "support/CaseNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace quillon;

struct TextCase {
    double value;
    const char* text;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.text; }
};

class AmountTextTest : public testing::TestWithParam<TextCase> {};
TEST_P(AmountTextTest, GeneralNumberForm) {
    EXPECT_EQ(AmountText(GetParam().value).toStdString(), GetParam().text);
}

// The longest texts a double has: 15 digits and 294 zeros, and "0." with 323 zeros before them.
TEST(AmountTextTest, TheLargestAndTheSmallestDouble) {
    EXPECT_EQ(AmountText(-std::numeric_limits<double>::max()).toStdString(),
              "-179769313486232" + std::string(294, '0'));
    EXPECT_EQ(AmountText(std::numeric_limits<double>::denorm_min()).toStdString(),
              "0." + std::string(323, '0') + "494065645841247");
}
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountTextTest,
    testing::Values(TextCase{1250, "1250"}, TextCase{1250.5, "1250.5"}, TextCase{0.75, "0.75"},
                    TextCase{1250.125, "1250.125"}, TextCase{0.1 + 0.2, "0.3"}, TextCase{0, "0"},
                    TextCase{-0.0, "0"}, TextCase{100, "100"}, TextCase{99.9, "99.9"},
                    TextCase{-12.5, "-12.5"}, TextCase{1125.56, "1125.56"},
                    TextCase{1000.5 + 125.06, "1125.56"}, TextCase{0.0001, "0.0001"},
                    TextCase{123456789012345.0, "123456789012345"},
                    TextCase{1e20, "100000000000000000000"}, TextCase{2.12347, "2.12347"},
                    TextCase{1.0 / 3, "0.333333333333333"}));

class TotalTextTest : public testing::TestWithParam<TextCase> {};
TEST_P(TotalTextTest, TwoDecimalsHalvesAwayFromZero) {
    EXPECT_EQ(TotalText(GetParam().value).toStdString(), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(
    Totals, TotalTextTest,
    testing::Values(TextCase{0.125, "0.13"}, TextCase{-3.455, "-3.46"}, TextCase{2.675, "2.68"},
                    TextCase{12345678901.5, "12345678901.50"}, TextCase{0, "0.00"},
                    TextCase{1234.5, "1234.50"}, TextCase{550, "550.00"}, TextCase{-0.001, "0.00"},
                    TextCase{0.005, "0.01"}, TextCase{1.005, "1.01"}, TextCase{-1000, "-1000.00"}));

namespace {

struct TotalCase {
    std::vector<double> addends;
    std::int64_t count;
    const char* text;
    friend void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.text; }
};

class TaxTotalTest : public testing::TestWithParam<TotalCase> {};

} // namespace

TEST_P(TaxTotalTest, AddendsRoundToFourDecimalsHalvesToEven) {
    TaxTotal total;
    for (double addend : GetParam().addends)
        total.add(addend);
    EXPECT_EQ(total.tenThousandths(), GetParam().count);
    EXPECT_EQ(total.text().toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Addends, TaxTotalTest,
    testing::Values(TotalCase{{10.125}, 101250, "10.13"}, TotalCase{{10.2, 20.3}, 305000, "30.50"},
                    TotalCase{{2.12347}, 21235, "2.12"}, TotalCase{{0.00005}, 0, "0.00"},
                    TotalCase{{0.00015}, 2, "0.00"}, TotalCase{{-3.455}, -34550, "-3.46"},
                    TotalCase{{1000, -100.5, 0.00025}, 8995002, "899.50"}),
    [](const testing::TestParamInfo<TotalCase>& info) {
        return CaseName(info.param.text, info.index);
    });

TEST(TaxTotalOverflowTest, OverflowIsAnError) {
    TaxTotal total;
    total.add(5e14);
    EXPECT_THROW(total.add(5e14), QuillonError);
    EXPECT_THROW(ScaledRound(1e16, 4, Rounding::HalfEven), QuillonError);
    EXPECT_THROW(AmountText(std::numeric_limits<double>::quiet_NaN()), QuillonError);
}

TEST(RoundedDoubleTest, HalvesToEvenOrAwayFromZero) {
    EXPECT_EQ(RoundedDouble(10.125, 2, Rounding::HalfEven), 10.12);
    EXPECT_EQ(RoundedDouble(10.135, 2, Rounding::HalfEven), 10.14);
    EXPECT_EQ(RoundedDouble(10.125, 2, Rounding::HalfAwayFromZero), 10.13);
    EXPECT_EQ(RoundedDouble(2.675, 2, Rounding::HalfAwayFromZero), 2.68);
    EXPECT_EQ(RoundedDouble(-2.5, 0, Rounding::HalfEven), -2.0);
}

namespace {

// A text reads the same as characters and as the bytes the server sends.
std::optional<double> BothDecimalValues(const char* text) {
    const std::optional<double> chars = DecimalValue(QString::fromLatin1(text));
    const std::optional<double> bytes = DecimalValue(QByteArrayView(text));
    EXPECT_EQ(chars.has_value(), bytes.has_value()) << text;
    if (chars && bytes && !std::isnan(*chars)) {
        EXPECT_EQ(*chars, *bytes) << text;
    }
    return bytes;
}

} // namespace

TEST(DecimalValueTest, WholeDecimalTextsOnly) {
    EXPECT_EQ(BothDecimalValues("1250.50000"), 1250.5);
    EXPECT_EQ(BothDecimalValues("-0.1"), -0.1);
    EXPECT_EQ(BothDecimalValues("+2"), 2.0);
    EXPECT_EQ(BothDecimalValues("1e+15"), 1e15);
    EXPECT_EQ(BothDecimalValues("2.675"), 2.675);
    EXPECT_TRUE(std::isnan(*BothDecimalValues("NaN")));
    EXPECT_TRUE(std::isinf(*BothDecimalValues("Infinity")));
}

namespace {
class NotADecimalTest : public testing::TestWithParam<const char*> {};
} // namespace

TEST_P(NotADecimalTest, IsNoValue) {
    EXPECT_FALSE(BothDecimalValues(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NotADecimalTest,
    testing::Values("", "12A", " 12", "12 ", "1,5", "--1", "+",
                    "0.00000000000000000000000000000000000000000000000000000000000001"),
    [](const testing::TestParamInfo<const char*>& info) {
        return CaseName(info.param, info.index);
    });

// The exact decimal decides: a text is rounded digit by digit, not through its 15-digit form.
TEST(RoundedDecimalTest, RoundsTheExactDecimal) {
    const struct {
        const char* text;
        Rounding rounding;
        std::optional<double> rounded;
    } cases[] = {
        {"99999999911.97499", Rounding::HalfEven, 99999999911.97},
        {"99999999911.97500", Rounding::HalfEven, 99999999911.98},
        {"2.675", Rounding::HalfEven, 2.68},
        {"2.665", Rounding::HalfEven, 2.66},
        {"2.66501", Rounding::HalfEven, 2.67},
        {"-0.125", Rounding::HalfEven, -0.12},
        {"-0.125", Rounding::HalfAwayFromZero, -0.13},
        {"9.995", Rounding::HalfEven, 10.0},
        {"-99.999", Rounding::HalfAwayFromZero, -100.0},
        {"12", Rounding::HalfEven, 12.0},
        {"12.5", Rounding::HalfEven, 12.5},
        {"+0.004", Rounding::HalfEven, 0.0},
        {"1.5e3", Rounding::HalfEven, std::nullopt},
        {"NaN", Rounding::HalfEven, std::nullopt},
        {"", Rounding::HalfEven, std::nullopt},
        {".5", Rounding::HalfEven, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundedDecimal(c.text, 2, c.rounding), c.rounded) << c.text;
}

// A label's text read back exactly: two decimals after a point, an optional minus; anything else
// is no label's text.
TEST(HundredthsTest, ALabelsTextExactly) {
    const struct {
        const char* text;
        std::optional<std::int64_t> hundredths;
    } cases[] = {
        {"938.06", 93806},
        {"-0.50", -50},
        {"0.00", 0},
        {"98765432109876.55", 9876543210987655},
        {"12", std::nullopt},
        {"1.5", std::nullopt},
        {".50", std::nullopt},
        {"-.50", std::nullopt},
        {"1,000.00", std::nullopt},
        {"1e3.00", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999.99", std::nullopt}, // past what 64 bits hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(quillon::HundredthsOf(c.text), c.hundredths) << c.text;
    EXPECT_EQ(quillon::HundredthsText(-5), "-0.05");
    EXPECT_EQ(quillon::HundredthsText(9876543210987655), "98765432109876.55");
}
