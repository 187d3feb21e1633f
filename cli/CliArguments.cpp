#include "cli/CliArguments.h"

#include "base/Months.h"

namespace quillon {

std::optional<int> ParseMonth(const QString& text) {
    for (const MonthEntry& month : MonthEntries())
        if (month.text.compare(text, Qt::CaseInsensitive) == 0)
            return month.number;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && number >= 1 && number <= 12)
        return number;
    return std::nullopt;
}

CliArguments ParseArguments(const QStringList& arguments) {
    CliArguments parsed;
    QStringList positional;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--list")) {
            parsed.list = true;
        } else if (argument == QLatin1String("--json")) {
            parsed.json = true;
        } else if (argument == QLatin1String("--folder")) {
            if (++i == arguments.size() || arguments.at(i).isEmpty()) {
                parsed.error = QStringLiteral("--folder needs a folder.");
                return parsed;
            }
            parsed.folder = arguments.at(i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            parsed.error = QStringLiteral("Unknown option %1.").arg(argument);
            return parsed;
        } else {
            positional << argument;
        }
    }
    if (parsed.list) {
        if (!positional.isEmpty() || parsed.json)
            parsed.error = QStringLiteral("--list takes no data file, month or --json.");
        return parsed;
    }
    if (positional.size() != 2) {
        parsed.error = QStringLiteral("Give a data file and a month.");
        return parsed;
    }
    if (positional.at(0).isEmpty() || positional.at(1).isEmpty()) {
        parsed.error = QStringLiteral("The data file and the month must not be empty.");
        return parsed;
    }
    parsed.dataFile = positional.at(0);
    const std::optional<int> month = ParseMonth(positional.at(1));
    if (!month)
        parsed.error = QStringLiteral("%1 is not a month: give APR ... MAR or 1 ... 12.")
                           .arg(positional.at(1));
    else
        parsed.month = *month;
    return parsed;
}

} // namespace quillon
