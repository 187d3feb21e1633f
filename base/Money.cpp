#include "base/Money.h"

#include "base/QuillonError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quillon {

namespace {

// A double as sign × mantissa × 10^exponent, the mantissa holding its 15 significant digits.
struct Decimal15 {
    bool negative = false;
    std::int64_t mantissa = 0; // 0 or 15 digits
    int exponent = 0;

    static Decimal15 of(double value) {
        if (!std::isfinite(value))
            throw QuillonError(ErrorCode::Overflow, QStringLiteral("Amount"),
                               QStringLiteral("An amount is not a finite number."));
        Decimal15 d;
        if (value == 0)
            return d;
        char text[32] = {};
        // d.dddddddddddddde±XX, correctly rounded as printf's %.14e writes it, without its cost.
        std::to_chars(text, text + sizeof text - 1, std::fabs(value), std::chars_format::scientific,
                      14);
        d.negative = value < 0;
        std::int64_t mantissa = text[0] - '0';
        for (int i = 2; i < 16; ++i)
            mantissa = mantissa * 10 + (text[i] - '0');
        d.mantissa = mantissa;
        d.exponent = std::atoi(text + 17) - 14;
        return d;
    }
};

[[noreturn]] void Overflow() {
    throw QuillonError(ErrorCode::Overflow, QStringLiteral("Amount"),
                       QStringLiteral("Overflow: an amount is too large."));
}

std::int64_t Power10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A count of 10^-places written with exactly `places` decimals, as characters.
class ScaledChars {
public:
    ScaledChars(std::int64_t count, int places) {
        const bool negative = count < 0;
        const unsigned long long magnitude = negative ? -static_cast<unsigned long long>(count)
                                                      : static_cast<unsigned long long>(count);
        char digits[24];
        const int n = int(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
        const int pad = std::max(0, places + 1 - n); // zeros before, for one whole digit
        char* out = m_text;
        if (negative)
            *out++ = '-';
        for (int i = 0; i < n + pad; ++i) {
            if (i == n + pad - places)
                *out++ = '.';
            *out++ = i < pad ? '0' : digits[i - pad];
        }
        m_size = int(out - m_text);
    }
    QByteArrayView bytes() const { return QByteArrayView(m_text, m_size); }
    QString text() const { return QString::fromLatin1(m_text, m_size); }

private:
    char m_text[64]; // a sign, 20 digits, their point, and zeros up to 40 places
    int m_size = 0;
};

QString ScaledText(std::int64_t count, int places) {
    return ScaledChars(count, places).text();
}

} // namespace

std::optional<double> RoundedDecimal(const QString& text, int places, Rounding rounding) {
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString unsigned_ = text.mid(negative || text.startsWith(QLatin1Char('+')) ? 1 : 0);
    const qsizetype point = unsigned_.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? unsigned_ : unsigned_.left(point);
    const QString fraction = point < 0 ? QString() : unsigned_.mid(point + 1);
    const auto digits = [](const QString& part) {
        return std::all_of(part.begin(), part.end(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    if (whole.isEmpty() || !digits(whole) || !digits(fraction))
        return std::nullopt;
    if (fraction.size() <= places)
        return DecimalValue(text);
    // The kept digits as one string, the first dropped digit and whether any after it is not 0.
    QString kept = whole + fraction.left(places);
    const int next = fraction.at(places).unicode() - '0';
    const bool beyond = std::any_of(fraction.begin() + places + 1, fraction.end(),
                                    [](QChar c) { return c != QLatin1Char('0'); });
    const bool odd = (kept.back().unicode() - '0') % 2 == 1;
    const bool up = rounding == Rounding::HalfAwayFromZero
                        ? next >= 5
                        : next > 5 || (next == 5 && (beyond || odd));
    if (up) {
        qsizetype i = kept.size() - 1;
        for (; i >= 0 && kept.at(i) == QLatin1Char('9'); --i)
            kept[i] = QLatin1Char('0');
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[i] = QChar(kept.at(i).unicode() + 1);
    }
    const QString rounded = kept.left(kept.size() - places) +
                            (places > 0 ? QLatin1Char('.') + kept.right(places) : QString());
    return DecimalValue(negative ? QLatin1Char('-') + rounded : rounded);
}

namespace {

// Texts this long are no number of the books.
constexpr qsizetype kLongestDecimal = 63;

} // namespace

std::optional<double> DecimalValue(const QString& text) {
    char bytes[kLongestDecimal];
    if (text.size() > kLongestDecimal)
        return std::nullopt;
    qsizetype n = 0;
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        bytes[n++] = char(c.unicode());
    }
    return DecimalValue(QByteArrayView(bytes, n));
}

std::optional<double> DecimalValue(QByteArrayView text) {
    // std::from_chars is correctly rounded, as Qt's own conversion is, at a fraction of its cost.
    if (text.isEmpty() || text.size() > kLongestDecimal)
        return std::nullopt;
    const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return std::nullopt;
    return value;
}

std::int64_t ScaledRound(double value, int places, Rounding rounding) {
    const Decimal15 d = Decimal15::of(value);
    const int shift = d.exponent + places;
    std::int64_t count;
    if (shift >= 0) {
        if (shift > 18 || d.mantissa > std::numeric_limits<std::int64_t>::max() / Power10(shift))
            Overflow();
        count = d.mantissa * Power10(shift);
    } else if (-shift > 16) {
        count = 0; // below half a unit
    } else {
        const std::int64_t divisor = Power10(-shift);
        count = d.mantissa / divisor;
        const std::int64_t rest = d.mantissa % divisor, half = divisor / 2;
        if (rest > half || (rest == half && (rounding == Rounding::HalfAwayFromZero || count % 2)))
            ++count;
    }
    return d.negative ? -count : count;
}

double RoundedDouble(double value, int places, Rounding rounding) {
    return *DecimalValue(ScaledChars(ScaledRound(value, places, rounding), places).bytes());
}

QString AmountText(double value) {
    const Decimal15 d = Decimal15::of(value);
    if (d.mantissa == 0)
        return QStringLiteral("0");
    char digits[24];
    int n = int(std::to_chars(digits, digits + sizeof digits, d.mantissa).ptr - digits);
    int exponent = d.exponent;
    for (; digits[n - 1] == '0'; --n)
        ++exponent;
    // The digits with the point where the exponent puts it, zeros before or after as needed: of a
    // double at most 309 zeros after, or "0." and 338 before.
    char text[400];
    char* out = text;
    if (d.negative)
        *out++ = '-';
    const auto zeros = [&out](int count) {
        for (; count > 0; --count)
            *out++ = '0';
    };
    if (exponent >= 0) {
        out = std::copy(digits, digits + n, out);
        zeros(exponent);
    } else if (-exponent < n) {
        out = std::copy(digits, digits + n + exponent, out);
        *out++ = '.';
        out = std::copy(digits + n + exponent, digits + n, out);
    } else {
        *out++ = '0';
        *out++ = '.';
        zeros(-exponent - n);
        out = std::copy(digits, digits + n, out);
    }
    return QString::fromLatin1(text, out - text);
}

QString TotalText(double value) {
    return ScaledText(ScaledRound(value, 2, Rounding::HalfAwayFromZero), 2);
}

std::optional<std::int64_t> HundredthsOf(const QString& text) {
    const qsizetype point = text.size() - 3;
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (point <= first || text.at(point) != QLatin1Char('.'))
        return std::nullopt;
    std::int64_t hundredths = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (i == point)
            continue;
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9' || __builtin_mul_overflow(hundredths, 10, &hundredths) ||
            __builtin_add_overflow(hundredths, c - u'0', &hundredths))
            return std::nullopt;
    }
    return first ? -hundredths : hundredths;
}

QString HundredthsText(std::int64_t hundredths) {
    return ScaledText(hundredths, 2);
}

void TaxTotal::add(double amount) {
    if (__builtin_add_overflow(m_count, ScaledRound(amount, 4, Rounding::HalfEven), &m_count))
        Overflow();
}

TaxTotal& TaxTotal::operator+=(const TaxTotal& other) {
    if (__builtin_add_overflow(m_count, other.m_count, &m_count))
        Overflow();
    return *this;
}

QString TaxTotal::text() const {
    // Two decimals, halves away from zero, from the exact count of ten-thousandths.
    const std::int64_t magnitude = m_count < 0 ? -m_count : m_count;
    std::int64_t hundredths = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    return ScaledText(m_count < 0 ? -hundredths : hundredths, 2);
}

} // namespace quillon
