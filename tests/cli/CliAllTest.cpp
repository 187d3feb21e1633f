#include "support/AprilMonth.h"
#include "support/CliFixture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#ifdef __linux__
#include <csignal>
#endif

namespace {

// The entry of the data file in the array of --all, or an empty object.
QJsonObject EntryOf(const QJsonArray& runs, const QString& dataFile) {
    for (const QJsonValue& run : runs)
        if (run.toObject().value("datafile").toString() == dataFile)
            return run.toObject();
    return {};
}

} // namespace

// Every data file runs into its own folder below the program folder, against the program folder's
// schemas; a data file whose name cannot be a folder is not run; the exit status is the highest.
TEST_F(CliTest, AMonthForEveryDataFile) {
    TestDataFile first(QStringLiteral("cliall")), second(QStringLiteral("cliall"));
    april::Load(first);
    april::Load(second);
    TestDataFile wrongTin(QStringLiteral("clialltin"));
    wrongTin.exec("insert into super values ('2014-04-01', '2015-03-31', '2971012345')");
    TestDataFile slashed(UniqueDatabaseName(QStringLiteral("cliall")) + "/up", true);
    april::Load(slashed);
    // Names of the program folder's own: a staging folder another run would clear, a lock.
    TestDataFile staging(QStringLiteral(".quillon-04-zz"), true), lock(".quillon-04.lock", true);
    april::Load(staging);
    april::Load(lock);
    // No company's books: the server's own postgres, and a database without super.
    TestDataFile other(QStringLiteral("cliallnone"));
    other.exec("drop table super");

    const Result json = Cli(folder() + QStringList{"--json", "--all", "APR"});
    EXPECT_EQ(json.status, 3) << "a refused run is the worst here: " << json.err.toStdString();
    const QJsonArray runs = JsonArrayOf(json);
    for (const QString& skipped : {other.name(), QStringLiteral("postgres")}) {
        EXPECT_TRUE(EntryOf(runs, skipped).isEmpty()) << skipped.toStdString();
        EXPECT_FALSE(QFileInfo::exists(program.filePath(skipped))) << skipped.toStdString();
        EXPECT_TRUE(QString::fromUtf8(json.err).contains(
            "Skipped " + skipped +
            ": it holds no company table (super), so it is no company's "
            "books; no folder was made for it.\n"))
            << json.err.toStdString();
    }
    for (const TestDataFile* books : {&first, &second}) {
        const QJsonObject run = EntryOf(runs, books->name());
        EXPECT_EQ(run.value("messages").toVariant().toStringList().last(), "OVER");
        EXPECT_EQ(run.value("summary").toObject().value("lbl_TaxAmt").toString(), "742.65");
        april::ExpectFiles(program.filePath(books->name()), "04", april::kAprilFiles);
    }
    EXPECT_EQ(EntryOf(runs, wrongTin.name()).value("messages").toVariant().toStringList(),
              QStringList({"YOUR TIN FOUND TO BE INCORRECT. CHECK THE SAME",
                           "INCORRECT TIN CAN NOT PROCEED"}));
    const QStringList refused =
        EntryOf(runs, slashed.name()).value("messages").toVariant().toStringList();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(), "The data file " + slashed.name() +
                                   " cannot be a folder of its own: its name is the schemas' "
                                   "folder XSD or holds a slash; it was not run.");
    EXPECT_FALSE(QFileInfo::exists(program.filePath(slashed.name()))) << "nothing is made for it";
    EXPECT_FALSE(QFileInfo::exists(program.filePath(slashed.name().section('/', 0, 0))));
    for (const TestDataFile* dotted : {&staging, &lock}) {
        const QStringList says =
            EntryOf(runs, dotted->name()).value("messages").toVariant().toStringList();
        EXPECT_EQ(says, QStringList{"The data file " + dotted->name() +
                                    " cannot be a folder of its own: its name begins with a dot, "
                                    "as the program folder's own names do (.quillon-04.lock); it "
                                    "was not run."});
        EXPECT_FALSE(QFileInfo::exists(program.filePath(dotted->name())));
    }

    const Result text = Cli(folder() + QStringList{"--all", "4"});
    EXPECT_EQ(text.status, 3);
    const QString out = QString::fromUtf8(text.out);
    EXPECT_EQ(out.count("Quillon: data file " + first.name() + ", month 04\n"), 1);
    EXPECT_EQ(out.count("Quillon: data file " + second.name() + ", month 04\n"), 1);
}

// The runs go side by side, and yet the reports come in the order of the data files: the first
// data file's run is slowed until the second's has long ended, and its report still comes first.
TEST_F(CliTest, TheRunsGoSideBySideAndReportInOrder) {
    TestDataFile one(QStringLiteral("clipool")), two(QStringLiteral("clipool"));
    april::Load(one);
    april::Load(two);
    QStringList listed;
    for (const QJsonValue& name : JsonArrayOf(Cli(folder() + QStringList{"--json", "--list"})))
        if (name.toString() == one.name() || name.toString() == two.name())
            listed << name.toString();
    ASSERT_EQ(listed.size(), 2);
    const TestDataFile& slow = listed.first() == one.name() ? one : two;
    slow.exec("alter table daybok rename to daybok_lines;\n"
              "create view daybok as select * from daybok_lines where (select "
              "pg_catalog.pg_sleep(2)) is not null");

    const Result json = Cli(folder() + QStringList{"--json", "--all", "APR"});
    QStringList reported;
    for (const QJsonValue& run : JsonArrayOf(json))
        if (listed.contains(run.toObject().value("datafile").toString()))
            reported << run.toObject().value("datafile").toString();
    EXPECT_EQ(reported, listed);
    const auto ended = [this](const QString& dataFile) {
        return QFileInfo(program.filePath(dataFile + "/04/quillon-run.jsonl")).lastModified();
    };
    EXPECT_LT(ended(listed.last()), ended(listed.first()))
        << "the second data file's run ended before the first's";
}

// A data file its run cannot reach is reported in its place, named, with the reason and status 4,
// as every other data file's run is, and the others go on.
TEST_F(CliTest, ADataFileThatCannotBeReachedIsReportedInItsPlace) {
    TestDataFile good(QStringLiteral("clireach")), shut(QStringLiteral("clishut"));
    april::Load(good);
    april::Load(shut);
    shut.exec(QStringLiteral("alter database \"%1\" connection limit 0").arg(shut.name()));
    const Result json = Cli(folder() + QStringList{"--json", "--all", "APR"});
    EXPECT_EQ(json.status, 4) << json.err.toStdString();
    const QJsonObject refused = EntryOf(JsonArrayOf(json), shut.name());
    EXPECT_EQ(refused.value("exit").toInt(), 4);
    EXPECT_EQ(refused.value("error").toObject().value("name").toString(), "ConnectFailed")
        << QJsonDocument(refused).toJson().toStdString();
    EXPECT_TRUE(refused.value("messages")
                    .toVariant()
                    .toStringList()
                    .join('\n')
                    .contains("too many connections"));
    EXPECT_EQ(EntryOf(JsonArrayOf(json), good.name()).value("exit").toInt(), 1);
}

// Each run's report waits in the temporary folder until its turn: where no file can be made
// there, --all says so and fails rather than lose a report.
TEST_F(CliTest, ATemporaryFolderThatCannotBeUsedEndsTheRuns) {
    TestDataFile file(QStringLiteral("clitemp"));
    april::Load(file);
    // A file where the folder should be: nothing can be made in it, not even by root.
    const QString missing = program.filePath(QStringLiteral("not-a-folder"));
    QFile blocker(missing);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArrayList names = {"TMPDIR", "TMP", "TEMP"};
    QList<std::optional<QByteArray>> before;
    for (const QByteArray& name : names) {
        before << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, missing.toLocal8Bit());
    }
    const Result result = Cli(folder() + QStringList{"--json", "--all", "APR"});
    for (qsizetype i = 0; i < names.size(); ++i)
        before[i] ? qputenv(names[i], *before[i]) : qunsetenv(names[i]);
    EXPECT_EQ(result.status, 4) << result.err.toStdString();
    const QString message = QJsonDocument::fromJson(result.out)
                                .object()
                                .value("error")
                                .toObject()
                                .value("message")
                                .toString();
    EXPECT_TRUE(message.contains("No temporary file to keep the report of a run can be made in " +
                                 QDir::toNativeSeparators(missing)))
        << result.out.toStdString();
}

#ifdef __linux__
namespace {

// The processes that a process has started and that are still there (a zombie is not).
QList<pid_t> ChildrenOf(qint64 parent) {
    QList<pid_t> children;
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
    if (list.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : list.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                children << pid_t(pid.trimmed().toInt());
    return children;
}

bool Alive(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

// The runs of --all end with it, however it ends: killed, its runs stop as a stopped run does and
// leave their month folders as they were; a second SIGINT ends them all at once and the JSON is
// still one document. What waits for its turn has no name in the temporary folder at any time.
TEST_F(CliTest, TheRunsEndWithTheirParent) {
    TestDataFile one(QStringLiteral("clidie")), two(QStringLiteral("clidie"));
    for (const TestDataFile* books : {&one, &two}) {
        april::Load(*books);
        books->exec("alter table daybok rename to daybok_lines;\n"
                    "create view daybok as select * from daybok_lines where (select "
                    "pg_catalog.pg_sleep(1)) is not null");
    }
    struct Case {
        const char* what;
        QList<int> stops;
    };
    for (const Case& c : {Case{"killed", {SIGKILL}}, Case{"SIGINT twice", {SIGINT, SIGINT}}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temporary;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        QProcess all;
        all.setProcessEnvironment(environment);
        all.start(QUILLON_CLI_PATH, folder() + QStringList{"--json", "--all", "APR"});
        ASSERT_TRUE(all.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (ChildrenOf(all.processId()).size() < 2 && waited.elapsed() < 20000)
            QThread::msleep(20);
        QThread::msleep(1500); // well into the lists
        const QList<pid_t> children = ChildrenOf(all.processId());
        ASSERT_GE(children.size(), 2);
        EXPECT_EQ(QDir(temporary.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList())
            << "nothing of a run has a name there";
        QElapsedTimer stopped;
        for (const int signal : c.stops) {
            stopped.start();
            ::kill(pid_t(all.processId()), signal);
            QThread::msleep(100); // two at once would be one
        }
        ASSERT_TRUE(all.waitForFinished(10000));
        bool anyAlive = true;
        while (anyAlive && stopped.elapsed() < 5000) {
            anyAlive = std::any_of(children.cbegin(), children.cend(), Alive);
            QThread::msleep(20);
        }
        EXPECT_FALSE(anyAlive) << "no run goes on without its parent";
        if (c.stops.size() == 2) {
            EXPECT_LT(stopped.elapsed(), 2000) << "the second SIGINT ends them at once";
            EXPECT_EQ(all.exitCode(), 130);
            JsonArrayOf({all.exitCode(), all.readAllStandardOutput(), {}});
        } else {
            for (const TestDataFile* books : {&one, &two})
                EXPECT_FALSE(QFileInfo::exists(program.filePath(books->name() + "/04")))
                    << "a stopped run leaves its month folder as it was";
        }
        EXPECT_EQ(QDir(temporary.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
}

// A run of --all that dies (killed) is reported in its place as one that ended without its report,
// and --all fails (4): the dead run's own status is never taken for a result.
TEST_F(CliTest, ARunThatDiesIsAFailureOfItsOwn) {
    TestDataFile books(QStringLiteral("clidead"));
    april::Load(books);
    books.exec("alter table daybok rename to daybok_lines;\n"
               "create view daybok as select * from daybok_lines where (select "
               "pg_catalog.pg_sleep(2)) is not null");
    QProcess all;
    all.start(QUILLON_CLI_PATH, folder() + QStringList{"--json", "--all", "APR"});
    ASSERT_TRUE(all.waitForStarted());
    // The run of this data file: the child whose command line names it.
    pid_t victim = 0;
    QElapsedTimer waited;
    waited.start();
    while (!victim && waited.elapsed() < 20000) {
        for (const pid_t child : ChildrenOf(all.processId())) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(child));
            if (command.open(QIODevice::ReadOnly) &&
                command.readAll().contains(books.name().toUtf8()))
                victim = child;
        }
        QThread::msleep(20);
    }
    ASSERT_NE(victim, 0);
    QThread::msleep(500);
    ::kill(victim, SIGKILL);
    ASSERT_TRUE(all.waitForFinished(60000));
    EXPECT_EQ(all.exitCode(), 4);
    bool reported = false;
    for (const QJsonValue& run : JsonArrayOf({all.exitCode(), all.readAllStandardOutput(), {}})) {
        const QJsonObject object = run.toObject();
        if (object.value("datafile").toString() != books.name())
            continue;
        reported = true;
        EXPECT_EQ(object.value("exit").toInt(), 4);
        EXPECT_TRUE(object.value("error").toObject().value("message").toString().contains(
            "ended without its report"));
    }
    EXPECT_TRUE(reported);
}
#endif

// Where the server takes few connections of a data file, each run it refuses is reported with the
// server's reason, never as a company record that could not be read; a run that has its one
// connection reads its lists through it.
TEST_F(CliTest, AConnectionLimitGivesEachRefusedRunTheServersReason) {
    TestDataFile one(QStringLiteral("clilimit")), two(QStringLiteral("clilimit"));
    for (const TestDataFile* books : {&one, &two})
        april::Load(*books);
    for (const int connections : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "connection limit " << connections);
        for (const TestDataFile* books : {&one, &two})
            books->exec(QStringLiteral("alter database \"%1\" connection limit %2")
                            .arg(books->name())
                            .arg(connections));
        const Result json = Cli(folder() + QStringList{"--json", "--all", "APR"});
        for (const TestDataFile* books : {&one, &two}) {
            const QJsonObject run = EntryOf(JsonArrayOf(json), books->name());
            const QString messages = run.value("messages").toVariant().toStringList().join('\n');
            EXPECT_FALSE(messages.contains("COMPANY RECORD COULD NOT BE READ"))
                << messages.toStdString();
            if (run.value("exit").toInt() == 1)
                EXPECT_EQ(run.value("summary").toObject().value("lbl_TaxAmt").toString(), "742.65");
            else
                EXPECT_TRUE(messages.contains("too many connections")) << messages.toStdString();
        }
    }
}
