#include "base/QuillonError.h"
#include "base/StopSignals.h"
#include "db/DataFiles.h"
#include "db/DbSession.h"
#include "support/ScopedDataSource.h"
#include "support/TestServer.h"

#include <QSqlDatabase>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace quillon;

namespace {

// How a test's lists are read: through libpq, or through the ODBC connection where the data
// source has a setting that the program does not know to be harmless.
enum class Route { Libpq, Odbc };

std::string RouteName(Route route) {
    return route == Route::Libpq ? "Libpq" : "Odbc";
}

std::unique_ptr<ScopedDataSource> DataSourceFor(Route route) {
    // Settings SQL that the driver runs at connect is one that a libpq connection would not run.
    return route == Route::Odbc ? std::make_unique<ScopedDataSource>(
                                      QStringLiteral("ConnSettings=set work_mem=4096"))
                                : nullptr;
}

QString Value(DbSession& session, const QString& sql) {
    session.DbRecordset2 = session.OpenList(sql);
    const QString value = session.DbRecordset2.value(QStringLiteral("v")).toString();
    session.DbRecordset2.moveNext();
    return value;
}

} // namespace

class ListRouteTest : public testing::TestWithParam<Route> {};

// Under wine the data source lives in the host's driver manager, whose files the Windows
// installer library does not read: there the lists always go through libpq.
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Routes, ListRouteTest, testing::Values(Route::Libpq),
#else
INSTANTIATE_TEST_SUITE_P(Routes, ListRouteTest, testing::Values(Route::Libpq, Route::Odbc),
#endif
                         [](const testing::TestParamInfo<Route>& info) {
                             return RouteName(info.param);
                         });

// The route is the one expected, and the report can say why the lists went through ODBC.
TEST_P(ListRouteTest, TheRouteIsSaid) {
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("route"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    session.BeginSnapshot({QStringLiteral("select 1 as v")});
    EXPECT_EQ(Value(session, QStringLiteral("select 1 as v")), QStringLiteral("1"));
    if (GetParam() == Route::Libpq)
        EXPECT_EQ(session.listsThroughOdbc(), QString());
    else
        EXPECT_TRUE(session.listsThroughOdbc().contains(QLatin1String("ConnSettings")))
            << session.listsThroughOdbc().toStdString();
}

// A run's session logs in over ODBC only where something needs it: where the lists go through
// libpq, its own queries (the data files) and its lists go on the lists' connections and no ODBC
// login is made; where they go through ODBC, the login is made as the first query needs it.
TEST_P(ListRouteTest, TheOdbcLoginWaitsUntilSomethingNeedsIt) {
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("putoff"));
    DbSession session(TestPassword(), QStringLiteral("putoff"));
    session.UseDataFile(file.name(), {kDataFilesQuery});
    EXPECT_TRUE(ListDataFiles(session).contains(file.name()));
    session.BeginSnapshot({QStringLiteral("select 1 as v")});
    EXPECT_EQ(Value(session, QStringLiteral("select 1 as v")), QStringLiteral("1"));
    EXPECT_EQ(QSqlDatabase::database(QStringLiteral("putoff"), false).isOpen(),
              GetParam() == Route::Odbc);
}

// A function of the data file that changes a session setting during one list changes nothing for
// the lists after it: each is read with the program's settings set again before it. (Where the
// server reports the change, the list that made it fails itself: see the next test.)
TEST_P(ListRouteTest, ASettingAFunctionChangesDoesNotReachTheNextList) {
    struct Case {
        const char* setting;
        const char* hostile;
        const char* expected; // of the next list
    };
    const Case cases[] = {
        {"DateStyle", "German, DMY", "ISO, MDY"},
        {"IntervalStyle", "sql_standard", "postgres"},
        {"extra_float_digits", "-15", "2"},
        {"client_encoding", "LATIN1", "UTF8"},
        {"TimeZone", "Asia/Kolkata", "UTC"},
        {"search_path", "public, pg_catalog", "pg_catalog, \"$user\", public"},
        {"statement_timeout", "0", "20s"},
        {"lock_timeout", "0", "7s"},
        {"standard_conforming_strings", "off", "on"},
    };
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("resets"));
    for (const Case& c : cases)
        file.exec(QStringLiteral("create function public.hostile_%1() returns integer language sql "
                                 "as $$ select 1 from pg_catalog.set_config('%1', '%2', false) $$")
                      .arg(QString::fromLatin1(c.setting).toLower(), QLatin1String(c.hostile)));
    DbSession session(TestPassword(), QStringLiteral("quillon"), {7, 20, 30});
    session.ConnectDataFile(file.name());
    session.BeginSnapshot();
    for (const Case& c : cases) {
        try {
            Value(session, QStringLiteral("select public.hostile_%1() as v")
                               .arg(QString::fromLatin1(c.setting).toLower()));
        } catch (const QuillonError& error) {
            EXPECT_TRUE(error.description().contains(QLatin1String("during the list")))
                << error.text().toStdString();
        }
        EXPECT_EQ(Value(session, QStringLiteral("select pg_catalog.current_setting('%1') as v")
                                     .arg(QLatin1String(c.setting))),
                  QLatin1String(c.expected))
            << c.setting;
    }
    EXPECT_EQ(Value(session, QStringLiteral("select (date '2014-04-01')::text as v")),
              QStringLiteral("2014-04-01"));
}

// A run's snapshot is begun as the run begins, on its lists' connections as they open: the books
// as they were then are what its lists read. A run that fails before its lists ends that snapshot,
// and the next run reads the books as they are by then.
TEST(ListConnectionTest, ARunReadsTheBooksAsItBeganAndTheNextOneAfresh) {
    TestDataFile file(QStringLiteral("fresh"));
    file.exec(
        QStringLiteral("create table public.t (v integer);\ninsert into public.t values (1)"));
    // Waits for the snapshot a run's lists' connection holds, then changes the books.
    const auto changeOnceBegun = [&file](int value) {
        file.exec(
            QStringLiteral(
                "do $$ begin for i in 1..1000 loop perform pg_catalog.pg_stat_clear_snapshot(); "
                "exit when exists (select 1 from pg_catalog.pg_stat_activity where datname = "
                "current_database() and state = 'idle in transaction' and backend_xmin is "
                "not null); perform pg_catalog.pg_sleep(0.01); end loop; end $$;\n"
                "insert into public.t values (%1)")
                .arg(value));
    };
    const QString list = QStringLiteral("select max(v) as v from public.t");
    DbSession session(TestPassword());
    session.UseDataFile(file.name());
    changeOnceBegun(2);
    session.BeginSnapshot({list});
    EXPECT_EQ(Value(session, list), QStringLiteral("1"));
    session.EndTransaction();

    session.UseDataFile(file.name());
    changeOnceBegun(3);
    session.EndTransaction(); // the run fails before its lists
    session.UseDataFile(file.name());
    session.BeginSnapshot({list});
    EXPECT_EQ(Value(session, list), QStringLiteral("3"));
}

// Within the list that calls it, such a function changes the form of the values after the call:
// the list fails rather than give them.
TEST(ListConnectionTest, ASettingChangedPartWayThroughAListFailsIt) {
    TestDataFile file(QStringLiteral("partway"));
    file.exec(QStringLiteral("create function public.german(n integer) returns integer language "
                             "sql as $$ select n from pg_catalog.set_config('datestyle', "
                             "'German', false) $$"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    session.BeginSnapshot();
    try {
        session.DbRecordset2 = session.OpenList(
            QStringLiteral("select public.german(n), (date '2014-04-01' + n)::text "
                           "as v from pg_catalog.generate_series(1, 3) n"));
        while (!session.DbRecordset2.eof())
            session.DbRecordset2.moveNext();
        FAIL() << "no error";
    } catch (const QuillonError& error) {
        EXPECT_TRUE(error.description().contains(QLatin1String("DateStyle")))
            << error.text().toStdString();
    }
    session.EndTransaction();
    session.BeginSnapshot();
    EXPECT_EQ(Value(session, QStringLiteral("select (date '2014-04-01')::text as v")),
              QStringLiteral("2014-04-01"));
}

// A small list that the server has answered in full while another list is read is taken in, so
// that its connection takes the next list at once: the server is at work on it before the small
// list's turn comes. Its rows are those the server sent, and a setting that a function of the data
// file changed during it still fails it at its end.
TEST(ListConnectionTest, ASmallListAnsweredAheadFreesItsConnectionForTheNext) {
    struct Case {
        const char* name;
        const char* small;   // the second list, answered while the first is read
        const char* failure; // the small list's failure where it has one, else its rows
        bool freesItsConnection;
    };
    // Each list the test waits for takes a lock of its own as it runs, which shows that it ran
    // (held until its connection closes, a failure in between or not): the small list's key (%1)
    // and the next one's are a case's own.
    const Case cases[] = {
        // Its rows are each type a list reads, a NULL among them, as libpq gave them.
        {"rows",
         "select n as v, case when n = 2 then null else n * 10 end as maybe, n > 1 as flag, "
         "date '2014-04-01' + n as day, pg_catalog.pg_advisory_lock_shared(%1) "
         "from pg_catalog.generate_series(1, 3) n",
         nullptr, true},
        {"setting changed",
         "select public.german(n), (date '2014-04-01' + n)::text as v, "
         "pg_catalog.pg_advisory_lock_shared(%1) from pg_catalog.generate_series(1, 3) n",
         "DateStyle", true},
        // Refused by the server: the list before it is read to its end untouched, and the
        // server's words come in the refused list's turn.
        {"refused",
         "select pg_catalog.pg_advisory_lock_shared(%1), (1 / (n - n))::text as v "
         "from pg_catalog.generate_series(1, 3) n",
         "division by zero", false},
    };
    TestDataFile file(QStringLiteral("ahead"));
    file.exec(QStringLiteral("create function public.german(n integer) returns integer language "
                             "sql as $$ select n from pg_catalog.set_config('datestyle', "
                             "'German', false) $$"));
    const auto waitForLock = [&file](int key) {
        const QString held =
            QStringLiteral("exists (select 1 from pg_catalog.pg_locks l join "
                           "pg_catalog.pg_database d on d.oid = l.database where "
                           "d.datname = current_database() and l.locktype = 'advisory' "
                           "and l.objid = %1)")
                .arg(key);
        file.exec(QStringLiteral("do $$ begin for i in 1..500 loop exit when %1; perform "
                                 "pg_catalog.pg_sleep(0.01); end loop; if not %1 then raise "
                                 "exception 'list %2 did not run'; end if; end $$")
                      .arg(held)
                      .arg(key));
    };
    int key = 4200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key += 2;
        const QString small = QString::fromLatin1(c.small).arg(key);
        const QString next = QStringLiteral("select 'after the small one' as v, "
                                            "pg_catalog.pg_advisory_lock_shared(%1)")
                                 .arg(key + 1);
        const QStringList planned = {
            QStringLiteral("select n as v from pg_catalog.generate_series(1, 5000) n"), small,
            next};
        DbSession session(TestPassword());
        session.UseDataFile(file.name());
        session.BeginSnapshot(planned);
        session.DbRecordset1 = session.OpenList(planned[0]);
        waitForLock(key);
        int rows = 0;
        for (; !session.DbRecordset1.eof(); session.DbRecordset1.moveNext())
            ++rows;
        EXPECT_EQ(rows, 5000);
        if (c.freesItsConnection)
            waitForLock(key + 1); // the next list ran before the small one's turn came
        try {
            session.DbRecordset2 = session.OpenList(small);
            Recordset& rows = session.DbRecordset2;
            QStringList values;
            for (; !rows.eof(); rows.moveNext())
                if (!c.failure)
                    values << QStringLiteral("%1 %2 %3 %4")
                                  .arg(rows.value(QStringLiteral("v")).toInt())
                                  .arg(rows.isNull(QStringLiteral("maybe"))
                                           ? QStringLiteral("NULL")
                                           : rows.value(QStringLiteral("maybe")).toString())
                                  .arg(rows.value(QStringLiteral("flag")).toString())
                                  .arg(rows.value(QStringLiteral("day"))
                                           .toDate()
                                           .toString(Qt::ISODate));
            if (c.failure)
                FAIL() << "no error";
            EXPECT_EQ(values, QStringList({"1 10 0 2014-04-02", "2 NULL 1 2014-04-03",
                                           "3 30 1 2014-04-04"}));
        } catch (const QuillonError& error) {
            ASSERT_TRUE(c.failure) << error.text().toStdString();
            EXPECT_TRUE(error.description().contains(QLatin1String(c.failure)))
                << error.text().toStdString();
            session.EndTransaction();
            continue;
        }
        EXPECT_EQ(Value(session, next), QStringLiteral("after the small one"));
        session.EndTransaction();
    }
}

// The shop's environment changes nothing that a run relies on: libpq sends these variables as
// start-up parameters, which the server applies after the connection's own options.
TEST_P(ListRouteTest, TheEnvironmentChangesNoSetting) {
    struct Case {
        const char* variable;
        const char* value;
    };
    const Case cases[] = {
        {"PGDATESTYLE", "German"},
        {"PGDATESTYLE", "SQL, DMY"},
        {"PGDATESTYLE", "Postgres"},
        {"PGTZ", "Asia/Kolkata"},
        {"PGCLIENTENCODING", "LATIN1"},
        {"PGOPTIONS", "-c search_path=public -c extra_float_digits=-15 -c statement_timeout=0"},
    };
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("environment"));
    const QString settings = QStringLiteral(
        "select (date '2014-04-01')::text || ' ' || pg_catalog.current_setting('TimeZone') || ' ' "
        "|| pg_catalog.current_setting('client_encoding') || ' ' || "
        "pg_catalog.current_setting('extra_float_digits') || ' ' || "
        "pg_catalog.current_setting('statement_timeout') || ' ' || "
        "pg_catalog.current_setting('search_path') as v");
    const QString expected =
        QStringLiteral("2014-04-01 UTC UTF8 2 20s pg_catalog, \"$user\", public");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        qputenv(c.variable, c.value);
        DbSession session(TestPassword(), QStringLiteral("quillon"), {7, 20, 30});
        session.ConnectDataFile(file.name());
        session.BeginSnapshot();
        EXPECT_EQ(Value(session, settings), expected);
        session.OpenQuery(session.DbRecordset3, session.DbSql3, settings);
        EXPECT_EQ(session.DbRecordset3.value(QStringLiteral("v")).toString(), expected)
            << "on the ODBC connection too";
        session.EndTransaction();
        qunsetenv(c.variable);
    }
}

// A list that fails fails with the server's own words for it, never with a side effect of the
// snapshot that the lists share (the second connection cannot import the snapshot of a
// transaction that has failed).
TEST_P(ListRouteTest, AMissingTableIsTheServersOwnWords) {
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("nodaybok"));
    file.exec(QStringLiteral("drop table daybok"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    const QStringList planned = {QStringLiteral("select * from daybok"),
                                 QStringLiteral("select 1 as v")};
    for (int attempt = 0; attempt < 10; ++attempt) {
        session.UseDataFile(file.name());
        session.BeginSnapshot(planned);
        try {
            session.DbRecordset2 = session.OpenList(planned[0]);
            FAIL() << "no error";
        } catch (const QuillonError& error) {
            EXPECT_EQ(error.code(), ErrorCode::QueryFailed);
            EXPECT_TRUE(error.description().contains(QLatin1String("relation \"daybok\" does "
                                                                   "not exist")))
                << attempt << ": " << error.text().toStdString();
        }
        session.EndTransaction();
    }
}

// A run that cannot open its list connections reads them through the connection it has, and says
// why; a server that takes one list connection more reads them all on it.
TEST(ListConnectionTest, AConnectionLimitLeavesTheListsToTheConnectionThere) {
    struct Case {
        int limit;
        bool throughOdbc;
    };
    for (const Case c : {Case{1, true}, Case{2, false}})
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "limit " << c.limit << (prepared ? ", prepared" : ""));
            TestDataFile file(QStringLiteral("limit"));
            file.exec(QStringLiteral("alter database \"%1\" connection limit %2")
                          .arg(file.name())
                          .arg(c.limit));
            DbSession session(TestPassword());
            session.ConnectDataFile(file.name());
            if (prepared)
                session.UseDataFile(file.name());
            session.BeginSnapshot(
                {QStringLiteral("select 1 as v"), QStringLiteral("select 2 as v")});
            EXPECT_EQ(Value(session, QStringLiteral("select 1 as v")), QStringLiteral("1"));
            EXPECT_EQ(Value(session, QStringLiteral("select 2 as v")), QStringLiteral("2"));
            EXPECT_EQ(session.listsThroughOdbc().contains(QLatin1String("too many connections")),
                      c.throughOdbc)
                << session.listsThroughOdbc().toStdString();
            EXPECT_FALSE(session.listsThroughOdbc().contains(TestPassword()));
            session.EndTransaction();
        }
}

// A stop asked while the server works on a list cancels the list there: the run does not wait for
// the query to end, and the connection serves the next transaction. The same for a query of the
// ODBC connection.
TEST_P(ListRouteTest, AStopDuringAListCancelsIt) {
    const auto source = DataSourceFor(GetParam());
    TestDataFile file(QStringLiteral("stoplist"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    const QString sleeping = QStringLiteral("select pg_catalog.pg_sleep(30)::text as v");
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list ? "a list" : "a query");
        session.BeginSnapshot();
        const auto started = std::chrono::steady_clock::now();
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            RequestStop();
        });
        try {
            if (list)
                Value(session, sleeping);
            else
                session.OpenQuery(session.DbRecordset3, session.DbSql3, sleeping);
            ADD_FAILURE() << "no error";
        } catch (const QuillonError& error) {
            EXPECT_EQ(error.code(), ErrorCode::Interrupted) << error.text().toStdString();
        }
        stopper.join();
        session.EndTransaction();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        ClearStopRequest();
        session.BeginSnapshot();
        EXPECT_EQ(Value(session, QStringLiteral("select 2 as v")), QStringLiteral("2"));
        session.EndTransaction();
    }
}
