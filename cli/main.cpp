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
#include "db/UserSettings.h"
#include "returns/ProgramFolder.h"
#include "returns/ReturnPaths.h"
#include "run/GenerationRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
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

void PrintJson(const QJsonValue& value) {
    const QByteArray json = quillon::JsonText(value);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
}

// The exit status once the report is out: a report that did not reach its reader is a failure,
// whatever the run gave.
int Finished(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno ? errno : EIO;
        return Fail(Failed, QStringLiteral("The report could not be written to standard output: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    return status;
}

// A run's report as the arguments ask for it.
void Report(const quillon::CliArguments& arguments, const quillon::CliOutcome& outcome) {
    if (arguments.json)
        PrintJson(quillon::JsonObject(outcome));
    else
        Print(stdout, quillon::TextReport(outcome));
}

// Why a data file cannot be a folder of its own below the folder of --all, or nullopt. The
// program folder's own names (XSD, the month folders' locks and staging folders, which begin with
// a dot) must not be taken by a data file, whose runs would then clear or block another's.
std::optional<QString> NoFolderName(const QString& dataFile) {
    if (dataFile.startsWith(QLatin1Char('.')))
        return QStringLiteral(
                   "The data file %1 cannot be a folder of its own: its name begins "
                   "with a dot, as the program folder's own names do (.quillon-04.lock); "
                   "it was not run.")
            .arg(quillon::Escaped(dataFile));
    if (dataFile == QLatin1String("XSD") || dataFile.contains(QLatin1Char('/')) ||
        dataFile.contains(QLatin1Char('\\')) || dataFile.contains(QChar(0)))
        return QStringLiteral("The data file %1 cannot be a folder of its own: its name is the "
                              "schemas' folder XSD or holds a slash; it was not run.")
            .arg(quillon::Escaped(dataFile));
    return std::nullopt;
}

// One month of one data file, into the program folder; the outcome is filled for its report.
int RunMonth(quillon::DbSession& session, const QString& dataFile, int month,
             const QString& programFolder, const QString& schemaFolder,
             quillon::CliOutcome& outcome) {
    using namespace quillon;
    outcome.dataFile = dataFile;
    outcome.month = month;
    CollectedMessages messages(outcome.messages);
    CompanySelection company;
    SelectDataFile(session, dataFile, company, messages);
    if (const std::optional<QString> refusal = RunRefusal(company)) {
        outcome.messages.append(*refusal);
        return Refused;
    }
    ErrorList errors;
    const RunRequest request{
        month, dataFile, company.companyTin, company.startDate.year(), programFolder, schemaFolder};
    const RunResult result = GenerateReturns(session, request, errors, messages);
    outcome.files = result.files;
    outcome.summary = result.summary;
    outcome.errors = errors.rows();
    outcome.messages.append(kOver);
    for (const ReturnOutcome& file : outcome.files)
        if (file.valid == false)
            return Invalid;
    return Valid;
}

// The month for every data file, each into its own folder below the program folder, all of them
// checked against the program folder's schemas. A run that fails is reported and the next goes on.
int RunAll(quillon::DbSession& session, const quillon::CliArguments& arguments,
           const QStringList& dataFiles, const QString& programFolder) {
    using namespace quillon;
    int highest = Valid;
    QJsonArray reports;
    for (const QString& dataFile : dataFiles) {
        CliOutcome outcome;
        outcome.dataFile = dataFile;
        outcome.month = arguments.month;
        int status = Valid;
        const QString folder = QDir::toNativeSeparators(QDir(programFolder).filePath(dataFile));
        if (const std::optional<QString> why = NoFolderName(dataFile)) {
            outcome.messages << *why;
            status = Usage;
        } else if (const std::optional<QString> odbc = OdbcCannotCarry(QString(), dataFile)) {
            outcome.messages << *odbc;
            status = Usage;
        } else if (!QDir().mkpath(folder)) {
            outcome.messages << QStringLiteral("The folder %1 cannot be made.").arg(folder);
            status = Failed;
        } else {
            try {
                status = RunMonth(session, dataFile, arguments.month, folder,
                                  SchemaFolder(programFolder), outcome);
            } catch (const std::exception& error) {
                outcome.messages << UnhandledErrorText(error);
                status = Failed;
            }
        }
        highest = std::max(highest, status);
        if (arguments.json)
            reports.append(JsonObject(outcome));
        else
            Print(stdout, TextReport(outcome) + QLatin1Char('\n'));
    }
    if (arguments.json)
        PrintJson(reports);
    return highest;
}

int Run(const quillon::CliArguments& arguments, const QString& password,
        const quillon::WaitLimits& limits, const QString& programFolder) {
    using namespace quillon;
    DbSession session(password, QStringLiteral("quillon"), limits);
    QString reason;
    if (!session.ConnectServer(&reason))
        return Fail(Failed, UnableToConnectText(reason));
    const QStringList dataFiles = ListDataFiles(session);
    if (arguments.mode == CliArguments::List) {
        if (arguments.json)
            PrintJson(QJsonArray::fromStringList(dataFiles));
        else
            for (const QString& name : dataFiles)
                Print(stdout, quillon::Escaped(name) + QLatin1Char('\n'));
        return Valid;
    }
    if (arguments.mode == CliArguments::All)
        return RunAll(session, arguments, dataFiles, programFolder);
    if (!dataFiles.contains(arguments.dataFile))
        return Fail(Usage,
                    QStringLiteral("%1 is not a data file of the server (see quillon-cli --list).")
                        .arg(arguments.dataFile));

    CliOutcome outcome;
    const int status =
        RunMonth(session, arguments.dataFile, arguments.month, programFolder, QString(), outcome);
    Report(arguments, outcome);
    if (!arguments.json && status != Refused)
        Print(stderr, ProgressLines(outcome));
    return status;
}

// Checks upload files against the program folder's schemas; needs no server.
int Check(const quillon::CliArguments& arguments, const QString& programFolder) {
    using namespace quillon;
    ErrorList errors;
    CheckReport report;
    report.checks =
        CheckUploadFiles(arguments.files, SchemaFolder(programFolder), errors, report.messages);
    report.errors = errors.rows();
    if (arguments.json)
        PrintJson(JsonObject(report));
    else
        Print(stdout, TextReport(report));
    int highest = Valid;
    for (const FileCheck& check : report.checks)
        highest = std::max(highest, int(check.status == FileCheck::Valid          ? Valid
                                        : check.status == FileCheck::Invalid      ? Invalid
                                        : check.status == FileCheck::SchemaFailed ? Failed
                                                                                  : Usage));
    return highest;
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
    QString programFolder;
    if (arguments.folder.isEmpty()) {
        const quillon::ProgramFolderChoice chosen =
            quillon::ChooseProgramFolder(quillon::ExecutableFolder());
        if (chosen.folder.isEmpty())
            return Fail(Usage, chosen.problem);
        programFolder = chosen.folder;
    } else {
        programFolder = QDir::toNativeSeparators(QFileInfo(arguments.folder).absoluteFilePath());
    }
    if (!QFileInfo(programFolder).isDir())
        return Fail(Usage, QStringLiteral("The folder %1 does not exist.").arg(programFolder));

    if (arguments.mode == quillon::CliArguments::Check)
        return Finished(Check(arguments, programFolder));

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
    const quillon::WaitLimitsSetting limits = quillon::ReadWaitLimits();
    if (!limits.problem.isEmpty())
        return Fail(Usage, limits.problem);
    int status = Failed;
    try {
        status = Run(arguments, setting.password, limits.limits, programFolder);
    } catch (const std::exception& error) {
        status = Fail(Failed, quillon::UnhandledErrorText(error));
    }
    return Finished(status);
}
