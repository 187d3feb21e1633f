#pragma once

#include <QByteArrayView>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace quillon {

enum class Rounding { HalfEven, HalfAwayFromZero };

// An amount of money, exactly as a decimal: a whole count of units of 10^-scale, read from the
// digits the books hold and never through a binary fraction. It holds every amount of magnitude
// below 10^17 with up to kLargestScale decimals; what goes past that bound is an error
// (QuillonError, Overflow), so that no amount is ever written other than it is. The amounts of the
// books were worked, as the tax portal's files have always been written, in 15 significant digits:
// each rule below that takes an amount to a text or to fewer decimals takes it to those 15 digits
// first.
class Amount {
public:
    static constexpr int kLargestScale = 20;

    constexpr Amount() = default;
    // A count of units of 10^-scale (scale 0 to kLargestScale): hundredths are (count, 2).
    static Amount OfUnits(std::int64_t count, int scale);

    // Whether a text is a decimal number: digits with an optional sign, point and exponent (1250.5,
    // -0.1, +2, 1e+15, 2.5E-7), as the server writes a numeric or a double precision value.
    static bool IsDecimal(QByteArrayView text);
    // The amount a decimal text gives, exactly; digits past kLargestScale decimals are rounded
    // there, halves to even. nullopt for a text that is no decimal or whose magnitude is 10^17 or
    // more.
    static std::optional<Amount> Read(QByteArrayView text);
    static std::optional<Amount> Read(const QString& text);

    // Exact; a result of magnitude 10^17 or more throws QuillonError (Overflow).
    Amount operator+(const Amount& other) const;
    Amount operator-(const Amount& other) const;
    Amount operator-() const;
    Amount& operator+=(const Amount& other) { return *this = *this + other; }

    friend std::strong_ordering operator<=>(const Amount& a, const Amount& b);
    friend bool operator==(const Amount& a, const Amount& b) { return (a <=> b) == 0; }

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    // The amount rounded to 15 significant digits, halves to even.
    Amount significant15() const;
    // The amount rounded to `places` decimals (0 to kLargestScale) by the rule.
    Amount rounded(int places, Rounding rounding) const;
    // The amount in units of 10^-places, rounded to them by the rule; a count past 64 bits throws
    // QuillonError (Overflow).
    std::int64_t count(int places, Rounding rounding) const;

    // Plain decimal, "-" before a negative amount, no trailing zeros after the point and no point
    // for a whole amount, "0" before the point below 1.
    QString plainText() const;
    // With exactly `places` decimals (the amount rounded to them by the rule first).
    QString fixedText(int places, Rounding rounding) const;

private:
    constexpr Amount(__int128 units, int scale) : m_units(units), m_scale(scale) {}
    static Amount Checked(__int128 units, int scale);
    // The units at another, larger scale.
    __int128 unitsAt(int scale) const;

    __int128 m_units = 0;
    int m_scale = 0;
};

// An amount as written into an upload file: rounded to 15 significant digits, in plain decimal
// (1250.5, 0.75, 100; 0.1 plus 0.2 gives 0.3).
QString AmountText(const Amount& amount);

// A total as a label shows it: taken to 15 significant digits, then to two decimals with halves
// away from zero, exactly two decimals, no grouping (1234.50, -3.46, 2.675 gives 2.68).
QString TotalText(const Amount& amount);

// The amount a label shows: to 15 significant digits, then to two decimals with halves away from
// zero, as TotalText writes it.
Amount TwoDecimalsShown(const Amount& amount);

// Hundredths written as a label shows them ("-0.05", "938.06").
QString HundredthsText(std::int64_t hundredths);

// A generator's VAT total: a signed 64-bit count of ten-thousandths. Each addend is taken to 15
// significant digits and rounded to four decimals, halves to even; an overflow is an error.
class TaxTotal {
public:
    void add(const Amount& amount);
    // Adds another total; an overflow is an error.
    TaxTotal& operator+=(const TaxTotal& other);
    std::int64_t tenThousandths() const { return m_count; }
    // The total at two decimals, halves away from zero, in hundredths; and as a label shows it.
    std::int64_t hundredths() const;
    QString text() const;

private:
    std::int64_t m_count = 0;
};

} // namespace quillon
