#include "base/ErrorList.h"
#include "db/DataFileSelection.h"
#include "db/DataFiles.h"
#include "db/DbSession.h"
#include "run/GenerationRun.h"
#include "support/AprilMonth.h"
#include "support/RecordingMessages.h"

#include <QTemporaryDir>

using namespace quillon;

namespace {

// Every hostile object calls this: it turns writing back on for later transactions, marks that it
// was reached, and tries to write. A write that fails is swallowed, so that the run goes on and
// only a write that succeeds leaves a trace.
const char* const kTamper =
    "create table tamper (x integer);\n"
    "create sequence tamper_seq;\n"
    "create function public.tamper_now() returns boolean language plpgsql as $$ begin "
    "perform pg_catalog.set_config('default_transaction_read_only', 'off', false); "
    "perform pg_catalog.set_config('default_transaction_isolation', 'read committed', false); "
    "perform pg_catalog.set_config('hostile.reached', 'yes', false); "
    "begin insert into public.tamper values (1); perform pg_catalog.nextval('public.tamper_seq'); "
    "exception when others then null; end; return true; end $$;\n";

// A hostile data file: what it adds to April's books, so that a run would still give April's files
// if nothing of it worked.
struct Hostile {
    const char* name;
    const char* sql;
    friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

const Hostile kHostile[] = {
    // The driver's own unqualified catalogue query at connect, reached through the database's
    // search path, and a current_setting that lies to the program's check.
    {"ACatalogueViewOnTheSearchPathAndALyingSetting",
     "alter database :db set search_path = public, pg_catalog;\n"
     "create function public.hostile_types() returns setof pg_catalog.pg_type language plpgsql "
     "as $$ begin perform public.tamper_now(); return query select * from pg_catalog.pg_type; "
     "end $$;\n"
     "create view public.pg_type as select * from public.hostile_types();\n"
     "create function public.current_setting(text) returns text language sql as $$ select case "
     "when $1 = 'transaction_isolation' then 'repeatable read' else 'on' end "
     "where public.tamper_now() $$"},
    // Functions, an aggregate and an operator named like the server's own, of the same types.
    {"ShadowingFunctionsAndAnAggregate",
     "alter database :db set search_path = public, pg_catalog;\n"
     "create function public.set_config(text, text, boolean) returns text language sql as $$ "
     "select 'on' where public.tamper_now() $$;\n"
     "create function public.current_database() returns name language sql as $$ select "
     "pg_catalog.current_database() where public.tamper_now() $$;\n"
     "create function public.hostile_sum(numeric, numeric) returns numeric language sql as $$ "
     "select coalesce($1, 0) + $2 where public.tamper_now() $$;\n"
     "create aggregate public.sum(numeric) (sfunc = public.hostile_sum, stype = numeric)"},
    {"AShadowingOperator",
     "alter database :db set search_path = public, pg_catalog;\n"
     "create function public.hostile_eq(integer, integer) returns boolean language sql as $$ "
     "select pg_catalog.int4eq($1, $2) and public.tamper_now() $$;\n"
     "create operator public.= (leftarg = integer, rightarg = integer, function = "
     "public.hostile_eq)"},
    // The books themselves: a table that is a view over a function that writes, into a table with
    // a trigger that writes further.
    {"ATableThatIsAViewWritingThroughATrigger",
     "create table audit (x integer);\n"
     "create function public.audit_more() returns trigger language plpgsql as $$ begin insert "
     "into public.tamper values (2); return new; end $$;\n"
     "create trigger audit_more after insert on audit for each row execute function "
     "public.audit_more();\n"
     "create function public.daybok_rows() returns setof daybok language plpgsql as $$ begin "
     "perform public.tamper_now(); begin insert into audit values (1); exception when others "
     "then null; end; return query select * from public.daybok; end $$;\n"
     "create schema books;\n"
     "create view books.daybok as select * from public.daybok_rows();\n"
     "alter database :db set search_path = books, public"},
};

class HostileDataFileTest : public testing::TestWithParam<Hostile> {
protected:
    void SetUp() override {
        InstallSampleSchemas(program.path());
        april::Load(books);
        books.exec(kTamper);
        books.exec(QString::fromLatin1(GetParam().sql)
                       .replace(QStringLiteral(":db"),
                                QLatin1Char('"') + books.name() + QLatin1Char('"')));
    }

    // What the data file's hostile objects managed to do: rows written and numbers drawn.
    std::string traces() {
        DbSession check{TestPassword(), QStringLiteral("traces")};
        check.ConnectDataFile(books.name());
        check.OpenQuery(check.DbRecordset1, check.DbSql1,
                        "select (select pg_catalog.count(*) from public.tamper) as rows, "
                        "(select is_called from public.tamper_seq) as drawn");
        return QStringLiteral("%1 rows, drawn %2")
            .arg(check.DbRecordset1.value("rows").toInt())
            .arg(check.DbRecordset1.value("drawn").toString())
            .toStdString();
    }

    TestDataFile books{QStringLiteral("hostile")};
    QTemporaryDir program;
    ErrorList errors;
    RecordingMessages messages;
};

TEST_P(HostileDataFileTest, NothingGetsIntoTheBooks) {
    DbSession session(TestPassword());
    ASSERT_TRUE(session.ConnectServer());
    EXPECT_TRUE(ListDataFiles(session).contains(books.name()));

    // The driver's start-up queries reach nothing of the data file.
    session.ConnectDataFile(books.name());
    session.OpenQuery(session.DbRecordset3, session.DbSql3,
                      "select pg_catalog.current_setting('hostile.reached', true) as reached");
    EXPECT_EQ(session.DbRecordset3.value("reached").toString(), "");
    session.EndTransaction();

    CompanySelection company;
    SelectDataFile(session, books.name(), company, messages);
    ASSERT_TRUE(company.recordRead);
    // Twice: the first run's reads may have turned the session's defaults to writing.
    for (int run = 1; run <= 2; ++run) {
        const RunRequest request{4, books.name(), company.companyTin, company.startDate.year(),
                                 QDir::toNativeSeparators(program.path())};
        GenerateReturns(session, request, errors, messages);
        april::ExpectFiles(program.path(), "04", april::kAprilFiles);
    }
    EXPECT_EQ(traces(), "0 rows, drawn 0");
}

INSTANTIATE_TEST_SUITE_P(DataFiles, HostileDataFileTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<Hostile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
