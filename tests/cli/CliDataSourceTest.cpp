#include "support/AprilMonth.h"
#include "support/CliFixture.h"
#include "support/ScopedDataSource.h"

#include <QDirIterator>

// How the data source and the shop's environment are set up bears on nothing of what a month
// writes: the files, the figures and the rows of April are the same whatever the date style, time
// zone, encoding or session options of the environment, over TLS, and where the lists go through
// the ODBC connection because the data source has a setting the program does not know. Under
// wine the data source lives in the host's driver manager, whose files the Windows installer
// library does not read, and the environment is Windows' own: these cases are the host's.
#ifndef _WIN32

namespace {

struct SourceCase {
    const char* name;
    QStringList environment; // NAME=value
    QString dataSource;      // lines added to the data source's section; %1 is the root certificate
    const char* tlsOnly;     // the database that the server takes over TLS alone, for the books
    const char* connection;  // the lists'
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class DataSourceTest : public CliTest, public testing::WithParamInterface<SourceCase> {};

} // namespace

TEST_P(DataSourceTest, AprilIsTheSame) {
    const SourceCase& c = GetParam();
    QString lines = c.dataSource;
    lines.replace(QLatin1String("%1"), qEnvironmentVariable("QUILLON_PG_ROOTCERT"))
        .replace(QLatin1Char('|'), QLatin1Char('\n'));
    ScopedDataSource source(lines);
    TestDataFile books(c.tlsOnly ? QString::fromLatin1(c.tlsOnly) : QStringLiteral("clisource"),
                       c.tlsOnly != nullptr);
    april::Load(books);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : c.environment)
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));
    const Result result = Cli(folder() + QStringList{"--json", books.name(), "apr"}, environment);
    EXPECT_EQ(result.status, 1) << result.err.toStdString() << result.out.toStdString();
    const QJsonObject json = Json(result);
    EXPECT_EQ(json.value("lists").toObject().value("connection").toString(), c.connection)
        << result.out.toStdString();
    april::ExpectFiles(program.path(), "04", april::kAprilFiles);
    QHash<QString, QString> summary;
    const QJsonObject labels = json.value("summary").toObject();
    for (auto it = labels.begin(); it != labels.end(); ++it)
        summary.insert(it.key(), it.value().toString());
    EXPECT_EQ(summary, april::Labels());
    QList<quillon::ErrorList::Row> rows;
    for (const QJsonValue& value : json.value("errors").toArray())
        rows.append({value.toObject().value("type").toString(),
                     value.toObject().value("error").toString(), nullptr});
    april::ExpectRows(rows);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataSourceTest,
    testing::Values(
        SourceCase{"Plain", {}, QString(), nullptr, "libpq"},
        SourceCase{"GermanDates", {"PGDATESTYLE=German"}, QString(), nullptr, "libpq"},
        SourceCase{"SqlDates", {"PGDATESTYLE=SQL, DMY"}, QString(), nullptr, "libpq"},
        SourceCase{"PostgresDates", {"PGDATESTYLE=Postgres"}, QString(), nullptr, "libpq"},
        SourceCase{"ZoneEncodingAndOptions",
                   {"PGTZ=Asia/Kolkata", "PGCLIENTENCODING=LATIN1",
                    "PGOPTIONS=-c search_path=public -c extra_float_digits=-15 -c "
                    "statement_timeout=0 -c default_transaction_isolation=read\\ committed"},
                   QString(),
                   nullptr,
                   "libpq"},
        SourceCase{"TlsRequired", {}, QStringLiteral("SSLmode=require"), "quillon_tls_1", "libpq"},
        SourceCase{"TlsVerified",
                   {},
                   QStringLiteral("SSLmode=verify-full|pqopt=sslrootcert='%1'"),
                   "quillon_tls_2",
                   "libpq"},
        SourceCase{"AnUnknownSetting",
                   {},
                   QStringLiteral("ConnSettings=set work_mem=4096"),
                   nullptr,
                   "odbc"}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// The driver's communication log stays off for the program's connections unless the data source
// itself turns it on; Debian's driver section turns it on for every connection. (The driver still
// notes its closing of the last connection under the driver section's setting.)
TEST_F(CliTest, TheDriversLogIsTheDataSourcesChoice) {
    TestDataFile books(QStringLiteral("clicommlog"));
    april::Load(books);
    for (const bool dataSourceLogs : {false, true}) {
        SCOPED_TRACE(dataSourceLogs ? "the data source logs" : "the driver's section logs");
        QTemporaryDir logs;
        ScopedDataSource source(dataSourceLogs ? QStringLiteral("CommLog=1") : QString(),
                                QStringLiteral("CommLog=1\nLogdir=") + logs.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), logs.path());
        const Result result = Cli(folder() + QStringList{books.name(), "apr"}, environment);
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        QByteArray logged;
        for (QDirIterator it(logs.path(), {"psqlodbc*"}, QDir::Files); it.hasNext();) {
            QFile log(it.next());
            EXPECT_TRUE(log.open(QIODevice::ReadOnly));
            logged += log.readAll();
        }
        EXPECT_EQ(logged.contains("PQsendQuery"), dataSourceLogs)
            << logged.left(2000).toStdString();
    }
}

#endif
