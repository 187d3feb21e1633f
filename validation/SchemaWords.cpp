/*
 * Turns the schema rule that refused a value into a short English hint. FacetHint() asks
 * AcceptedInWords() for a phrase chosen by libxml2's error code and sets it in a sentence beside
 * the refused value; for patterns, DigitsPattern() first tries to describe the digits they stand
 * for. No state is kept, and a rule that cannot be put in words yields nullopt and, at the end, an
 * empty text.
 */
#include "validation/SchemaWords.h"

#include <QStringList>
#include <libxml/xmlerror.h>

namespace quillon {

namespace {

// A pattern of literal digits and then a run of digits ("29[0-9]{9}", "\\d{2,4}"), in words;
// nullopt for any other pattern. Read by hand: the validation runs on a thread of its own, where
// QRegularExpression's matcher is not to be relied on under every platform's threads.
std::optional<QString> DigitsPattern(const QString& pattern) {
    // For 29[0-9]{9} the prefix is 29 and the rest {9}, giving "11 digits beginning with 29";
    // \d{2,4} gives "2 to 4 digits".
    qsizetype at = 0;
    while (at < pattern.size() && pattern.at(at).isDigit() && pattern.at(at).unicode() < 128)
        ++at;
    const QString prefix = pattern.left(at);
    QString rest = pattern.mid(at);
    if (rest.startsWith(QLatin1String("[0-9]")))
        rest = rest.mid(5);
    else if (rest.startsWith(QLatin1String("\\d")))
        rest = rest.mid(2);
    else
        return std::nullopt;
    if (!rest.startsWith(QLatin1Char('{')) || !rest.endsWith(QLatin1Char('}')))
        return std::nullopt;
    const QStringList bounds = rest.mid(1, rest.size() - 2).split(QLatin1Char(','));
    bool ok = bounds.size() <= 2;
    // toInt() also rejects what the checks above let through: the empty upper bound of {2,}, or
    // the tail of an alternation such as 1[0-9]{2}|2[0-9]{3}.
    const int least = ok ? bounds.first().toInt(&ok) : 0;
    bool okMost = true;
    const int most = ok && bounds.size() == 2 ? bounds.last().toInt(&okMost) : -1;
    if (!ok || !okMost)
        return std::nullopt;
    // The prefix digits count too: 0[0-9]{1,3} becomes 2 to 4 digits.
    const QString count =
        most < 0 ? QString::number(least + prefix.size())
                 : QStringLiteral("%1 to %2").arg(least + prefix.size()).arg(most + prefix.size());
    QString words = count + (count == QLatin1String("1") ? QStringLiteral(" digit")
                                                         : QStringLiteral(" digits"));
    if (!prefix.isEmpty())
        words += QStringLiteral(" beginning with ") + prefix;
    return words;
}

QString Characters(const QString& count) {
    return count + (count == QLatin1String("1") ? QStringLiteral(" character")
                                                : QStringLiteral(" characters"));
}

} // namespace

// Each phrase must read on from "The schema accepts"; the limit is inserted as the text it came
// in, with no number parsed.
std::optional<QString> AcceptedInWords(const FacetBreach& breach) {
    const QString& facet = breach.facet;
    switch (breach.code) {
    case XML_SCHEMAV_CVC_LENGTH_VALID:
        return QStringLiteral("exactly ") + Characters(facet);
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
        return QStringLiteral("at least ") + Characters(facet);
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        return QStringLiteral("at most ") + Characters(facet);
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
        return QStringLiteral("%1 or more").arg(facet);
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
        return QStringLiteral("%1 or less").arg(facet);
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
        return QStringLiteral("more than %1").arg(facet);
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        return QStringLiteral("less than %1").arg(facet);
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
        return QStringLiteral("at most %1 %2 in all")
            .arg(facet,
                 facet == QLatin1String("1") ? QStringLiteral("digit") : QStringLiteral("digits"));
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return facet == QLatin1String("0")   ? QStringLiteral("a whole number")
               : facet == QLatin1String("1") ? QStringLiteral("at most 1 decimal")
                                             : QStringLiteral("at most %1 decimals").arg(facet);
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return DigitsPattern(facet).value_or(QStringLiteral("a text matching ") + facet);
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        // Quotes around the values are dropped: 'A', 'B' reads as one of A, B.
        return QStringLiteral("one of ") + QString(facet).remove(QLatin1Char('\''));
    default:
        return std::nullopt;
    }
}

QString FacetHint(const std::optional<FacetBreach>& breach) {
    const std::optional<QString> words = breach ? AcceptedInWords(*breach) : std::nullopt;
    // Both texts go in through one arg() call, so a %1 inside the file's value is not taken for a
    // placeholder. A maximum length of 5 and the value ABCDEFG give "The schema accepts at most 5
    // characters; the file holds ABCDEFG."
    return words ? QStringLiteral("The schema accepts %1; the file holds %2.")
                       .arg(*words,
                            breach->value.isEmpty() ? QStringLiteral("nothing") : breach->value)
                 : QString();
}

} // namespace quillon
