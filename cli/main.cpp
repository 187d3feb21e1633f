// quillon-cli: the generation run of the window, without a window.

#include "base/ErrorList.h"
#include "base/Messages.h"
#include "base/NonDumpable.h"
#include "base/QuillonError.h"
#include "cli/CliArguments.h"
#include "cli/CliReport.h"
#include "db/ConnectionString.h"
#include "db/DataFileSelection.h"
#include "db/DataFiles.h"
#include "db/DbSession.h"
#include "db/PasswordSetting.h"
#include "returns/ReturnPaths.h"
#include "run/GenerationRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

enum ExitStatus { Valid = 0, Invalid = 1, Usage = 2, Refused = 3, Failed = 4 };

class CollectedMessages : public quillon::Messages {
public:
    explicit CollectedMessages(QStringList& texts) : m_texts(texts) {}
    void information(const QString& text) override { m_texts.append(text); }
    void critical(const QString& text) override { m_texts.append(text); }

private:
    QStringList& m_texts;
};

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

int Fail(ExitStatus status, const QString& text) {
    Print(stderr, text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
    return status;
}

void Report(const quillon::CliArguments& arguments, const quillon::CliOutcome& outcome) {
    if (arguments.json) {
        const QByteArray json = quillon::JsonReport(outcome);
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return;
    }
    Print(stdout, quillon::TextReport(outcome));
}

int Run(const quillon::CliArguments& arguments, const QString& password,
        const QString& programFolder) {
    using namespace quillon;
    DbSession session(password);
    QString reason;
    if (!session.ConnectServer(&reason))
        return Fail(Failed, UnableToConnectText(reason));
    const QStringList dataFiles = ListDataFiles(session);
    if (arguments.list) {
        for (const QString& name : dataFiles)
            Print(stdout, quillon::Escaped(name) + QLatin1Char('\n'));
        return Valid;
    }
    if (!dataFiles.contains(arguments.dataFile))
        return Fail(Usage,
                    QStringLiteral("%1 is not a data file of the server (see quillon-cli --list).")
                        .arg(arguments.dataFile));

    CliOutcome outcome;
    outcome.dataFile = arguments.dataFile;
    outcome.month = arguments.month;
    CollectedMessages messages(outcome.messages);
    CompanySelection company;
    SelectDataFile(session, arguments.dataFile, company, messages);
    if (const std::optional<QString> refusal = RunRefusal(company)) {
        outcome.messages.append(*refusal);
        Report(arguments, outcome);
        return Refused;
    }

    ErrorList errors;
    const RunRequest request{arguments.month, arguments.dataFile, company.companyTin,
                             company.startDate.year(), programFolder};
    const RunResult result = GenerateReturns(session, request, errors, messages);
    outcome.files = result.files;
    outcome.summary = result.summary;
    outcome.errors = errors.rows();
    outcome.messages.append(kOver);
    Report(arguments, outcome);
    if (!arguments.json)
        Print(stderr, ProgressLines(outcome));
    for (const ReturnOutcome& file : outcome.files)
        if (file.valid == false)
            return Invalid;
    return Valid;
}

} // namespace

int main(int argc, char** argv) {
    quillon::MakeNonDumpable();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));

    const quillon::CliArguments arguments = quillon::ParseArguments(app.arguments());
    if (!arguments.error.isEmpty())
        return Fail(Usage, arguments.error + QLatin1Char('\n') + quillon::kCliUsage);
    const QString programFolder =
        arguments.folder.isEmpty()
            ? quillon::ProgramFolder()
            : QDir::toNativeSeparators(QFileInfo(arguments.folder).absoluteFilePath());
    if (!QFileInfo(programFolder).isDir())
        return Fail(Usage, QStringLiteral("The folder %1 does not exist.").arg(programFolder));

    const quillon::PasswordSetting setting = quillon::ReadPasswordSetting();
    if (setting.status == quillon::PasswordSetting::Refused)
        return Fail(Usage, setting.message);
    if (setting.status == quillon::PasswordSetting::Missing)
        return Fail(Usage,
                    QStringLiteral("No database password is configured. Put it under [database] "
                                   "password= in %1 and make the file private (chmod 600 %1).")
                        .arg(quillon::PasswordSettingFile()));
    if (const std::optional<QString> why =
            quillon::OdbcCannotCarry(setting.password, arguments.dataFile))
        return Fail(Usage, *why);
    int status = Failed;
    try {
        status = Run(arguments, setting.password, programFolder);
    } catch (const std::exception& error) {
        status = Fail(Failed, quillon::UnhandledErrorText(error));
    }
    // A report that did not reach its reader is a failure, whatever the run gave.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno ? errno : EIO;
        return Fail(Failed, QStringLiteral("The report could not be written to standard output: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return status;
}
