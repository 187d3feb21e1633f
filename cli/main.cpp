// quillon-cli: the generation run of the window, without a window.

#include "base/ErrorList.h"
#include "base/Messages.h"
#include "base/NonDumpable.h"
#include "base/ParentBound.h"
#include "base/QuillonError.h"
#include "base/RunningMarker.h"
#include "base/StopSignals.h"
#include "cli/CliArguments.h"
#include "cli/CliReport.h"
#include "cli/SideBySide.h"
#include "run/Application.h"
#include "run/GenerationRun.h"
#include "run/SetupCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#endif

namespace {

using quillon::ErrorCode;

// 128 and more: stopped by the signal of that number less 128.
enum ExitStatus { Valid = 0, Invalid = 1, Usage = 2, Refused = 3, Failed = 4, InUse = 5 };

class CollectedMessages : public quillon::Messages {
public:
    explicit CollectedMessages(QStringList& texts) : m_texts(texts) {}
    void information(const QString& text) override { m_texts.append(text); }
    void critical(const QString& text) override { m_texts.append(text); }
    // Nothing here asks; with nobody to answer, the answer is no.
    bool question(const QString&) override { return false; }

private:
    QStringList& m_texts;
};

// UTF-8 on every platform, as the JSON is. A Windows console shows text in a code page of its
// own, which UTF-8 bytes would garble: there the text is written as the console's characters.
void Write(std::FILE* stream, const QByteArray& utf8) {
#ifdef _WIN32
    const HANDLE console = HANDLE(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
        std::fflush(stream);
        const std::wstring text = QString::fromUtf8(utf8).toStdWString();
        DWORD written = 0;
        WriteConsoleW(console, text.data(), DWORD(text.size()), &written, nullptr);
        return;
    }
#endif
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stream);
}

void Print(std::FILE* stream, const QString& text) {
    Write(stream, text.toUtf8());
}

void PrintText(const QString& text) {
    Print(stdout, text);
}

void PrintBytes(const QByteArray& bytes) {
    Write(stdout, bytes);
}

void PrintJson(const QJsonValue& value) {
    PrintBytes(quillon::JsonText(value));
}

void PrintError(const QString& text) {
    Print(stderr, text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
}

// An end before any report: the text on standard error and, where JSON was asked for, the error
// object on standard output, so that a script always has one object to read.
int Fail(const quillon::CliArguments& arguments, ExitStatus status, ErrorCode code,
         const QString& text) {
    PrintError(text);
    if (arguments.json)
        PrintJson(quillon::JsonObject(quillon::CliError{code, text.trimmed()}, status));
    return status;
}

// The exit status of a failure: a month in use can be tried again later, a stop asked by a
// signal says which.
int StatusOf(ErrorCode code) {
    if (code == ErrorCode::MonthInUse)
        return InUse;
    if (code == ErrorCode::Interrupted)
        return 128 + quillon::StopSignal();
    return Failed;
}

quillon::CliError ErrorOf(const std::exception& error) {
    const auto* own = dynamic_cast<const quillon::QuillonError*>(&error);
    return {own ? own->code() : ErrorCode::QueryFailed, quillon::UnhandledErrorText(error)};
}

// The exit status once the report is out: a report that did not reach its reader is a failure,
// whatever the run gave.
int Finished(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno ? errno : EIO;
        PrintError(QStringLiteral("The report could not be written to standard output: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(error))));
        return Failed;
    }
    return status;
}

// Why a data file cannot be a folder of its own below the folder of --all, or nullopt. The
// program folder's own names (XSD, the month folders' locks and staging folders, which begin with
// a dot) must not be taken by a data file, whose runs would then clear or block another's.
std::optional<QString> NoFolderName(const QString& dataFile) {
    if (dataFile.startsWith(QLatin1Char('.')))
        return QStringLiteral("The data file %1 cannot be a folder of its own: its name begins "
                              "with a dot, as the program folder's own names do "
                              "(.quillon-04.lock); it was not run.")
            .arg(quillon::Escaped(dataFile));
    if (dataFile == QLatin1String("XSD") || dataFile.contains(QLatin1Char('/')) ||
        dataFile.contains(QLatin1Char('\\')) || dataFile.contains(QChar(0)))
        return QStringLiteral("The data file %1 cannot be a folder of its own: its name is the "
                              "schemas' folder XSD or holds a slash; it was not run.")
            .arg(quillon::Escaped(dataFile));
    return std::nullopt;
}

// One month of one data file, into the program folder; the outcome is filled for its report,
// a failure included.
int RunMonth(quillon::DbSession& session, const QString& dataFile, int month,
             const QString& programFolder, const QString& schemaFolder,
             quillon::CliOutcome& outcome) {
    using namespace quillon;
    outcome.dataFile = dataFile;
    outcome.month = month;
    outcome.schemas = schemaFolder.isEmpty() ? SchemasFolder(programFolder) : schemaFolder;
    CollectedMessages messages(outcome.messages);
    try {
        CompanySelection company;
        SelectDataFile(session, dataFile, company, messages);
        if (const std::optional<QString> refusal = RunRefusal(company)) {
            outcome.messages.append(*refusal);
            outcome.error = CliError{ErrorCode::RunRefused, *refusal};
            return outcome.exit = Refused;
        }
        ErrorList errors;
        errors.spoolTo(&outcome.errors); // printed once the run is over
        const RunRequest request{
            month,         dataFile,    company.companyTin, company.startDate.year(),
            programFolder, schemaFolder};
        const RunResult result = GenerateReturns(session, request, errors, messages);
        outcome.files = result.files;
        outcome.summary = result.summary;
        outcome.changes = result.changes;
        outcome.listsThroughOdbc = result.listsThroughOdbc;
        outcome.messages.append(kOver);
    } catch (const std::exception& failure) {
        outcome.error = ErrorOf(failure);
        return outcome.exit = StatusOf(outcome.error->code);
    }
    const bool invalid = std::any_of(outcome.files.begin(), outcome.files.end(),
                                     [](const auto& entry) { return entry.value.valid == false; });
    return outcome.exit = invalid || !Complete(outcome.files) ? Invalid : Valid;
}

// One data file's run of --all, in a process of its own: its report as --all prints it (the text
// report and a blank line, or the JSON object), a failure's message among its messages.
int RunOneOfAll(quillon::DbSession& session, const quillon::CliArguments& arguments,
                const QString& folder) {
    using namespace quillon;
    CliOutcome outcome;
    RunMonth(session, arguments.dataFile, arguments.month, folder, arguments.oneOfAll, outcome);
    if (outcome.error && outcome.exit != Refused)
        outcome.messages << outcome.error->message;
    if (arguments.json)
        WriteJson(outcome, PrintBytes);
    else {
        WriteText(outcome, PrintText);
        Print(stdout, QStringLiteral("\n"));
    }
    return outcome.exit;
}

// Prints the JSON array of --all as its reports come, exactly as the whole array would print.
class JsonArrayPrinter {
public:
    void add(const QJsonObject& report) {
        QByteArray text = quillon::JsonText(QJsonArray{report});
        text = text.mid(2, text.size() - 5); // the element alone, without "[\n" and "\n]\n"
        const QByteArray before = m_any ? QByteArrayLiteral(",\n") : QByteArrayLiteral("[\n");
        std::fwrite(before.constData(), 1, std::size_t(before.size()), stdout);
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        m_any = true;
    }
    void finish() {
        const QByteArray end = m_any ? QByteArrayLiteral("\n]\n") : QByteArrayLiteral("[\n]\n");
        std::fwrite(end.constData(), 1, std::size_t(end.size()), stdout);
    }

private:
    bool m_any = false;
};

// The month for every data file, each into its own folder below the program folder, all of them
// checked against the program folder's schemas. The runs go side by side, as many at a time as the
// machine has cores, each in a process of its own; each report is printed whole, in the order of
// the data files, as soon as it and those before it are done. A run that fails is reported and the
// others go on; a signal stops them all.
int RunAll(quillon::DbSession& session, const quillon::CliArguments& arguments,
           const QStringList& dataFiles, const QString& programFolder) {
    using namespace quillon;
    // Of each data file not run for a reason, its report; a data file skipped has none.
    std::vector<std::optional<CliOutcome>> refused(size_t(dataFiles.size()));
    const QString schemas = SchemasFolder(programFolder);
    const int width = std::max(1, QThread::idealThreadCount());
    // A few at once: what each asking thread allocated stays with the process while the runs go.
    constexpr int kAskedAtOnce = 4;
    CompanyTables books(session, dataFiles, kAskedAtOnce);
    const auto argumentsOf = [&](int i) -> std::optional<QStringList> {
        const QString& dataFile = dataFiles.at(i);
        // One that could not be asked is run all the same: the run reports why it cannot.
        if (!books.held(i).value_or(true)) {
            PrintError(QStringLiteral("Skipped %1: it holds no company table (super), so it is no "
                                      "company's books; no folder was made for it.")
                           .arg(Escaped(dataFile)));
            return std::nullopt;
        }
        const QString folder = QDir::toNativeSeparators(QDir(programFolder).filePath(dataFile));
        CliOutcome outcome;
        outcome.dataFile = dataFile;
        outcome.month = arguments.month;
        const auto refuse = [&outcome](ExitStatus status, ErrorCode code, const QString& why) {
            outcome.messages << why;
            outcome.error = CliError{code, why};
            outcome.exit = status;
        };
        if (const std::optional<QString> why = NoFolderName(dataFile))
            refuse(Usage, ErrorCode::Usage, *why);
        else if (const std::optional<QString> odbc = OdbcCannotCarry(QString(), dataFile))
            refuse(Usage, ErrorCode::Uncarriable, *odbc);
        else if (!QDir().mkpath(folder))
            refuse(Failed, ErrorCode::FileFailed,
                   QStringLiteral("The folder %1 cannot be made: %2.")
                       .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        if (outcome.error) {
            refused[size_t(i)] = outcome;
            return std::nullopt;
        }
        QStringList run{QStringLiteral("--one-of-all"), schemas, QStringLiteral("--folder"),
                        folder};
        if (arguments.json)
            run << QStringLiteral("--json");
        run << QStringLiteral("--") << dataFile << QString::number(arguments.month);
        return run;
    };

    int highest = Valid;
    JsonArrayPrinter array;
    const auto report = [&](const CliOutcome& outcome) {
        if (arguments.json)
            array.add(JsonObject(outcome));
        else
            Print(stdout, TextReport(outcome) + QLatin1Char('\n'));
    };
    const auto ended = [&](int index, const ProgramEnd* end) {
        if (!end) {
            if (const std::optional<CliOutcome>& outcome = refused[size_t(index)]) {
                highest = std::max(highest, outcome->exit);
                report(*outcome);
            }
            return;
        }
        const QJsonDocument json = QJsonDocument::fromJson(end->out);
        const bool reported =
            end->exit >= 0 && !end->out.isEmpty() && (!arguments.json || json.isObject());
        if (!reported) {
            // The run ended without its report: a crash, or a process that could not start.
            CliOutcome outcome;
            outcome.dataFile = dataFiles.at(index);
            outcome.month = arguments.month;
            const QString why =
                QStringLiteral("The run of %1 ended without its report.").arg(outcome.dataFile);
            outcome.messages << why;
            outcome.error = CliError{ErrorCode::QueryFailed, why};
            outcome.exit = Failed;
            highest = std::max(highest, int(Failed));
            report(outcome);
            return;
        }
        highest = std::max(highest, end->exit);
        if (arguments.json)
            array.add(json.object());
        else // the child's lines, printed here as this process prints its own
            Print(stdout, QString::fromUtf8(end->out).replace(QStringLiteral("\r\n"),
                                                              QStringLiteral("\n")));
    };
    // A second signal ends the runs at once, and the report of each is still in its place.
    NoteSecondStop();
    RunSideBySide(QCoreApplication::applicationFilePath(), int(dataFiles.size()), width,
                  argumentsOf, ended);
    if (arguments.json)
        array.finish();
    // Stopped, it ends as the signal asked, whatever its runs (which it stopped) ended with.
    return StopSignal() ? 128 + StopSignal() : highest;
}

int Run(const quillon::CliArguments& arguments, const quillon::PasswordSetting& setting,
        const quillon::WaitLimits& limits, const QString& programFolder) {
    using namespace quillon;
    DbSession session(setting.password, QStringLiteral("quillon"), limits);
    // Its --all has listed the data files; the run connects to its own, and a failure to reach
    // it is in its report, as for every data file of --all.
    if (!arguments.oneOfAll.isEmpty()) {
        EndWithParent(qEnvironmentVariable(kParentVariable).toLongLong());
        return RunOneOfAll(session, arguments, programFolder);
    }
    QString reason;
    if (!session.ConnectServer(&reason))
        return Fail(arguments, Failed, ErrorCode::ConnectFailed,
                    UnableToConnectText(reason, PasswordSettingFile(), setting.cutShort));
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
        return Fail(arguments, Usage, ErrorCode::NotADataFile,
                    QStringLiteral("%1 is not a data file of the server (see quillon-cli --list).")
                        .arg(arguments.dataFile));

    CliOutcome outcome;
    const int status =
        RunMonth(session, arguments.dataFile, arguments.month, programFolder, QString(), outcome);
    const bool reported = status == Valid || status == Invalid || status == Refused;
    if (!reported)
        PrintError(outcome.error->message);
    if (arguments.json)
        WriteJson(outcome, PrintBytes);
    else if (reported)
        WriteText(outcome, PrintText);
    if (!arguments.json && reported && status != Refused)
        Print(stderr, ProgressLines(outcome));
    return status;
}

// Checks upload files against the program folder's schemas; needs no server.
int Check(const quillon::CliArguments& arguments, const QString& programFolder) {
    using namespace quillon;
    CheckReport report;
    ErrorList errors;
    errors.spoolTo(&report.errors);
    report.schemas = SchemasFolder(programFolder);
    report.checks = CheckFiles(arguments.files, programFolder, errors, report.messages);
    for (const FileCheck& check : report.checks)
        report.exit = std::max(report.exit, int(check.status == FileCheck::Valid          ? Valid
                                                : check.status == FileCheck::Invalid      ? Invalid
                                                : check.status == FileCheck::SchemaFailed ? Failed
                                                                                          : Usage));
    if (arguments.json)
        WriteJson(report, PrintBytes);
    else
        WriteText(report, PrintText);
    return report.exit;
}

// Checks the set-up step by step; needs nothing to be right beforehand and changes nothing.
int CheckTheSetup(const quillon::CliArguments& arguments) {
    using namespace quillon;
    const std::vector<SetupStep> steps = CheckSetup({arguments.folder, std::nullopt});
    const int exit = SetupIsSound(steps) ? Valid : Invalid;
    if (arguments.json)
        PrintJson(JsonObject(steps, exit));
    else
        PrintText(SetupText(steps));
    return exit;
}

int Main(const quillon::CliArguments& arguments) {
    using namespace quillon;
    if (!arguments.error.isEmpty())
        return Fail(arguments, Usage, ErrorCode::Usage,
                    arguments.error + QLatin1Char('\n') + kCliUsage);
    if (arguments.mode == CliArguments::Help || arguments.mode == CliArguments::Version) {
        Print(stdout, arguments.text);
        return Valid;
    }
    if (arguments.mode == CliArguments::CheckSetup)
        return CheckTheSetup(arguments);
    QString programFolder;
    if (arguments.folder.isEmpty()) {
        const ProgramFolderChoice chosen = ChooseThisProgramFolder();
        if (chosen.folder.isEmpty())
            return Fail(arguments, Usage, ErrorCode::Configuration, chosen.problem);
        programFolder = chosen.folder;
    } else {
        programFolder = QDir::toNativeSeparators(QFileInfo(arguments.folder).absoluteFilePath());
    }
    if (!QFileInfo(programFolder).isDir())
        return Fail(arguments, Usage, ErrorCode::Configuration,
                    QStringLiteral("The folder %1 does not exist.").arg(programFolder));

    if (arguments.mode == CliArguments::Check)
        return Check(arguments, programFolder);
    // A run needs every schema: without one it is refused before anything else.
    const bool runs = arguments.mode == CliArguments::All ||
                      (arguments.mode == CliArguments::Run && arguments.oneOfAll.isEmpty());
    if (const std::optional<QString> refusal = SchemasRefusal(programFolder); runs && refusal)
        return Fail(arguments, Refused, ErrorCode::SchemasMissing, *refusal);

    const PasswordSetting setting = ReadPasswordSetting();
    if (setting.status == PasswordSetting::Refused)
        return Fail(arguments, Usage, ErrorCode::Configuration, setting.message);
    if (setting.status == PasswordSetting::Missing)
        return Fail(arguments, Usage, ErrorCode::Configuration,
                    QStringLiteral("No database password is configured. Put it under [database] "
                                   "password= in %1 and make the file private (%2).")
                        .arg(PasswordSettingFile(), MakePrivateCommand(PasswordSettingFile())));
    if (const std::optional<QString> why = OdbcCannotCarry(setting.password, arguments.dataFile))
        return Fail(arguments, Usage, ErrorCode::Uncarriable, *why);
    const WaitLimitsSetting limits = ReadWaitLimits();
    if (!limits.problem.isEmpty())
        return Fail(arguments, Usage, ErrorCode::Configuration, limits.problem);
    try {
        return Run(arguments, setting, limits.limits, programFolder);
    } catch (const std::exception& failure) {
        const CliError error = ErrorOf(failure);
        return Fail(arguments, ExitStatus(StatusOf(error.code)), error.code, error.message);
    }
}

} // namespace

int main(int argc, char** argv) {
    quillon::MakeNonDumpable();
    quillon::MarkRunning();
    quillon::InstallStopSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    return Finished(Main(quillon::ParseArguments(app.arguments())));
}
