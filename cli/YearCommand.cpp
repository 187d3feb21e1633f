#include "cli/YearCommand.h"

#include "base/StopSignals.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/SideBySide.h"
#include "cli/YearReport.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>

namespace quillon {

int YearCommand::withDataFiles(Books&, const QStringList& dataFiles) {
    const QString& dataFile = m_arguments.dataFile;
    if (!dataFiles.contains(dataFile))
        return FailNotADataFile(m_arguments);
    const QList<int> year = YearMonths();
    const auto argumentsOf = [&](int i) -> std::optional<QStringList> {
        // Each month is the run of that month alone: its own command line, in JSON for this
        // process to read, ending with this one.
        return QStringList{
            QStringLiteral("--one-of-year"), QStringLiteral("--folder"), m_programFolder,
            QStringLiteral("--json"),        QStringLiteral("--"),       dataFile,
            QString::number(year.at(i))};
    };
    std::vector<YearMonth> months;
    std::optional<YearJson> json;
    if (m_arguments.json)
        json.emplace(dataFile);
    int highest = kValid;
    const auto ended = [&](int index, const ProgramEnd* end) {
        const int month = year.at(index);
        QJsonObject report;
        const QJsonDocument document = end ? QJsonDocument::fromJson(end->out) : QJsonDocument();
        if (end && end->exit >= 0 && document.isObject())
            report = document.object();
        else
            report = JsonObject(Unreported(dataFile, month));
        highest = std::max(highest, report.value(QStringLiteral("exit")).toInt(kFailed));
        months.push_back(YearMonthOf(month, report));
        if (json)
            json->add(report);
    };
    // A second signal ends the runs at once, and what they said is still reported.
    NoteSecondStop();
    RunSideBySide(QCoreApplication::applicationFilePath(), int(year.size()),
                  std::max(1, QThread::idealThreadCount()), argumentsOf, ended);
    const int exit = StopSignal() ? 128 + StopSignal() : highest;
    if (json)
        json->finish(months, exit);
    else
        PrintText(YearText(dataFile, m_programFolder, months));
    return exit;
}

} // namespace quillon
