#include "cli/MonthCommand.h"

#include "base/ParentBound.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/MonthRun.h"
#include "run/Application.h"

namespace quillon {

int MonthCommand::withSession(Books& books, const PasswordSetting& setting) {
    if (m_arguments.oneOfYear)
        EndWithParent(qEnvironmentVariable(kParentVariable).toLongLong());
    // The data file's own connection lists the data files too, and the run stays on it; where it
    // cannot be opened, the server's catalogue says why.
    std::optional<QStringList> dataFiles = books.openForRun(m_arguments.dataFile);
    if (!dataFiles) {
        if (const std::optional<int> failed = failedConnect(books, setting))
            return *failed;
        dataFiles = books.dataFiles();
    }
    if (!dataFiles->contains(m_arguments.dataFile))
        return FailNotADataFile(m_arguments);
    CliOutcome outcome;
    const int status = RunMonth(books, m_arguments.dataFile, m_arguments.month, m_programFolder,
                                QString(), outcome);
    const bool reported = status == kValid || status == kInvalid || status == kRefused;
    if (!reported)
        PrintError(outcome.error->message);
    if (m_arguments.json)
        WriteJson(outcome, PrintBytes);
    else if (reported)
        WriteText(outcome, PrintText);
    if (!m_arguments.json && reported && status != kRefused)
        Print(stderr, ProgressLines(outcome));
    return status;
}

} // namespace quillon
