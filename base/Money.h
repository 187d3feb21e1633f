#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace quillon {

// Every rounding and every text of an amount starts from the number's 15-significant-digit decimal
// form, so that a double read as 2.675 is treated as the decimal 2.675.

enum class Rounding { HalfEven, HalfAwayFromZero };

// The value rounded to `places` decimals, as a whole count of 10^-places. Throws QuillonError for a
// value that is not finite or whose count does not fit 64 bits.
std::int64_t ScaledRound(double value, int places, Rounding rounding);

// The double nearest to a decimal text (digits, an optional sign, point and exponent); nullopt for
// a text that is not wholly such a number. NaN and the infinities read as themselves.
std::optional<double> DecimalValue(const QString& text);
// The same of a text as bytes: a number's text from the books, read without converting it first.
std::optional<double> DecimalValue(QByteArrayView text);

// The value rounded to `places` decimals, as the double nearest to that decimal.
double RoundedDouble(double value, int places, Rounding rounding);

// A decimal text as the server writes a numeric (an optional sign, digits, an optional point and
// digits) rounded to `places` decimals as the exact decimal it is, not its 15-digit form, and read
// as the double nearest to the result; nullopt for any other text.
std::optional<double> RoundedDecimal(const QString& text, int places, Rounding rounding);

// An amount as written into an upload file: at most 15 significant digits in plain decimal, no
// trailing zeros, no point for a whole number, "0" before the point below 1 (1250.5, 0.75, 100).
QString AmountText(double value);

// A total as a label shows it: rounded to two decimals, halves away from zero, exactly two
// decimals, no grouping (1234.50, -3.46, 12345678901.50).
QString TotalText(double value);

// A label's two-decimal text read back exactly, as hundredths ("938.06" is 93806, "-0.50" is -50);
// nullopt for any other text. And hundredths written as a label shows them.
std::optional<std::int64_t> HundredthsOf(const QString& text);
QString HundredthsText(std::int64_t hundredths);

// A generator's VAT total: a signed 64-bit count of ten-thousandths. Each addend is rounded to four
// decimals, halves to even; an overflow is an error.
class TaxTotal {
public:
    void add(double amount);
    // Adds another total; an overflow is an error.
    TaxTotal& operator+=(const TaxTotal& other);
    std::int64_t tenThousandths() const { return m_count; }
    // The total as a label shows it (TotalText of the exact total).
    QString text() const;

private:
    std::int64_t m_count = 0;
};

} // namespace quillon
