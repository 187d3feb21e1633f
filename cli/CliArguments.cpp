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

namespace {

// The month of a run, or the reason it is none.
void TakeMonth(const QString& text, CliArguments& parsed) {
    const std::optional<int> month = ParseMonth(text);
    if (!month)
        parsed.error = QStringLiteral("%1 is not a month: give APR ... MAR or 1 ... 12.").arg(text);
    else
        parsed.month = *month;
}

} // namespace

CliArguments ParseArguments(const QStringList& arguments) {
    CliArguments parsed;
    // Known before anything else, so that even a command line that cannot be used is answered in
    // JSON where JSON was asked for.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    parsed.json = arguments.mid(1, end < 0 ? -1 : end - 1).contains(QStringLiteral("--json"));
    QStringList positional;
    int modes = 0;
    bool options = true;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!options || !argument.startsWith(QLatin1String("--"))) {
            positional << argument;
        } else if (argument == QLatin1String("--")) {
            options = false;
        } else if (argument == QLatin1String("--list")) {
            parsed.mode = CliArguments::List;
            ++modes;
        } else if (argument == QLatin1String("--all")) {
            parsed.mode = CliArguments::All;
            ++modes;
        } else if (argument == QLatin1String("--check")) {
            parsed.mode = CliArguments::Check;
            ++modes;
        } else if (argument == QLatin1String("--json")) {
            parsed.json = true;
        } else if (argument == QLatin1String("--folder")) {
            if (++i == arguments.size() || arguments.at(i).isEmpty()) {
                parsed.error = QStringLiteral("--folder needs a folder.");
                return parsed;
            }
            parsed.folder = arguments.at(i);
        } else {
            parsed.error = QStringLiteral("Unknown option %1.").arg(argument);
            return parsed;
        }
    }
    if (modes > 1) {
        parsed.error = QStringLiteral("Give only one of --list, --all and --check.");
        return parsed;
    }
    for (const QString& argument : positional)
        if (argument.isEmpty()) {
            parsed.error = QStringLiteral("No argument may be empty.");
            return parsed;
        }
    switch (parsed.mode) {
    case CliArguments::List:
        if (!positional.isEmpty())
            parsed.error = QStringLiteral("--list takes no data file or month.");
        break;
    case CliArguments::All:
        if (positional.size() != 1)
            parsed.error = QStringLiteral("--all takes a month and nothing else.");
        else
            TakeMonth(positional.first(), parsed);
        break;
    case CliArguments::Check:
        if (positional.isEmpty())
            parsed.error = QStringLiteral("--check needs at least one file.");
        parsed.files = positional;
        break;
    case CliArguments::Run:
        if (positional.size() != 2) {
            parsed.error = QStringLiteral("Give a data file and a month.");
            break;
        }
        parsed.dataFile = positional.at(0);
        TakeMonth(positional.at(1), parsed);
        break;
    }
    return parsed;
}

} // namespace quillon
