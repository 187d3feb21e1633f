#include "validation/SchemaWords.h"

#include <QRegularExpression>
#include <libxml/xmlerror.h>

namespace quillon {

namespace {

// A pattern of literal digits and then a run of digits ("29[0-9]{9}", "[0-9]{2,4}"), in words;
// nullopt for any other pattern.
std::optional<QString> DigitsPattern(const QString& pattern) {
    static const QRegularExpression digits(
        QStringLiteral(R"(^([0-9]*)(?:\[0-9\]|\\d)\{([0-9]+)(?:,([0-9]+))?\}$)"));
    const QRegularExpressionMatch match = digits.match(pattern);
    if (!match.hasMatch())
        return std::nullopt;
    const QString prefix = match.captured(1);
    const int least = match.captured(2).toInt() + int(prefix.size());
    const QString most = match.captured(3);
    QString count = most.isEmpty()
                        ? QString::number(least)
                        : QStringLiteral("%1 to %2").arg(least).arg(most.toInt() + prefix.size());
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
        return QStringLiteral("at most %1 digits in all").arg(facet);
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return facet == QLatin1String("0")   ? QStringLiteral("a whole number")
               : facet == QLatin1String("1") ? QStringLiteral("at most 1 decimal")
                                             : QStringLiteral("at most %1 decimals").arg(facet);
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return DigitsPattern(facet).value_or(QStringLiteral("a text matching ") + facet);
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        return QStringLiteral("one of ") + QString(facet).remove(QLatin1Char('\''));
    default:
        return std::nullopt;
    }
}

QString FacetHint(const std::optional<FacetBreach>& breach) {
    const std::optional<QString> words = breach ? AcceptedInWords(*breach) : std::nullopt;
    return words ? QStringLiteral("The schema accepts %1; the file holds %2.")
                       .arg(*words,
                            breach->value.isEmpty() ? QStringLiteral("nothing") : breach->value)
                 : QString();
}

} // namespace quillon
