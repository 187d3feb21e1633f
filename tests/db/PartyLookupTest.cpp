#include "returns/PartyLookup.h"

#include "base/QuillonError.h"
#include "db/BookValues.h"
#include "db/DbSession.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

using namespace quillon;

namespace {

class PartyLookupTest : public testing::Test {
protected:
    void SetUp() override {
        file.exec("insert into city values (0, 'NOWHERE'), (1, 'BANGALORE'), (2, 'Mys.ore-1')");
        // Accounts 1 to 5 differ in the length of their TIN, 6 has a TIN that starts with 33, and
        // 7 to 10 differ in what their city code leads to.
        file.exec("insert into ledger_acts values "
                  "(1, 'M/s. A-1 (Pharma)', 1, '29123456789'),"
                  "(2, 'Ten Chars', 1, '2912345678'),"
                  "(3, 'Empty Tin', 1, ''),"
                  "(4, 'Twelve', 1, '291234567890'),"
                  "(5, 'Null Tin', 1, NULL),"
                  "(6, 'Chennai Drug House', 1, '33123456789'),"
                  "(7, 'No City', 0, '29000000001'),"
                  "(8, NULL, NULL, '29000000002'),"
                  "(9, 'Lost City', 77, '29000000003'),"
                  "(10, 'Dotted', 2, '29000000000')");
        session.ConnectDataFile(file.name());
    }

    // The party of a list row whose account is that SQL value.
    PartyLookup lookup(const QString& code, PartyScope scope = PartyScope::InStateOnly) {
        session.BeginSnapshot(); // the books as they are now
        // The code goes into the statement as SQL text, which is what lets a test pass
        // null::integer as well as a number. The subselect gives PartyJoin the column list.acct to
        // join on.
        session.OpenQuery(session.DbRecordset2, session.DbSql2,
                          "select " + kPartyColumns + " from (select " + code + " as acct) list" +
                              PartyJoin("list.acct"));
        return PartyOf(session.DbRecordset2, scope);
    }
    PartyLookup lookup(std::int64_t code, PartyScope scope = PartyScope::InStateOnly) {
        return lookup(QString::number(code), scope);
    }

    // Members are destroyed in reverse order, so the session goes before the data file it is
    // connected to.
    TestDataFile file{QStringLiteral("party")};
    DbSession session{TestPassword()};
};

} // namespace

namespace {

struct TinCase {
    const char* name;
    std::int64_t code;
    PartyScope scope;
    PartyLookup::Status status;
    const char* selTin;
    friend void PrintTo(const TinCase& c, std::ostream* os) { *os << c.name; }
};

// PartyLookupTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PartyTinTest : public PartyLookupTest, public testing::WithParamInterface<TinCase> {};

class PartyNameTest
    : public PartyLookupTest,
      public testing::WithParamInterface<std::tuple<const char*, std::int64_t, const char*>> {};

} // namespace

TEST_P(PartyTinTest, TinDefaultsAndTheStateTest) {
    const TinCase& c = GetParam();
    const PartyLookup party = lookup(c.code, c.scope);
    EXPECT_EQ(party.status, c.status);
    EXPECT_EQ(party.selTin.toStdString(), c.selTin);
}

// A TIN of 11 characters is kept; one of 10, 12 or none, or a null, gives 29000000000, which
// counts as in state. Account 6 still returns its own TIN when it is turned away as out of state.
INSTANTIATE_TEST_SUITE_P(
    Accounts, PartyTinTest,
    testing::Values(
        TinCase{"ElevenCharacters", 1, PartyScope::InStateOnly, PartyLookup::Found, "29123456789"},
        TinCase{"TenCharacters", 2, PartyScope::InStateOnly, PartyLookup::Found, "29000000000"},
        TinCase{"Empty", 3, PartyScope::InStateOnly, PartyLookup::Found, "29000000000"},
        TinCase{"TwelveCharacters", 4, PartyScope::InStateOnly, PartyLookup::Found, "29000000000"},
        TinCase{"Null", 5, PartyScope::InStateOnly, PartyLookup::Found, "29000000000"},
        TinCase{"OtherStateLeftOut", 6, PartyScope::InStateOnly, PartyLookup::OutOfState,
                "33123456789"},
        TinCase{"OtherStateWhereAnyCounts", 6, PartyScope::Any, PartyLookup::Found, "33123456789"},
        TinCase{"NoLedgerRow", 404, PartyScope::InStateOnly, PartyLookup::NoAccount, ""}),
    [](const testing::TestParamInfo<TinCase>& info) { return std::string(info.param.name); });

// PartyScope::Any makes sure that it is not the state test that turns this row away.
TEST_F(PartyLookupTest, NoAccountCodeIsNoAccount) {
    EXPECT_EQ(lookup("null::integer", PartyScope::Any).status, PartyLookup::NoAccount);
}

TEST_P(PartyNameTest, NameAndCityAreCleanedAndGapsAreEmpty) {
    EXPECT_EQ(lookup(std::get<1>(GetParam())).selName.toStdString(), std::get<2>(GetParam()));
}

// Name and city are joined by one space, which stays when either is empty, so account 8 gives a
// single space. City code 0 counts as no city although the table has a row for it.
INSTANTIATE_TEST_SUITE_P(
    Accounts, PartyNameTest,
    testing::Values(std::make_tuple("Cleaned", std::int64_t(1), "Ms A1 Pharma BANGALORE"),
                    std::make_tuple("CityCodeZero", std::int64_t(7), "No City "),
                    std::make_tuple("NoNameNoCity", std::int64_t(8), " "),
                    std::make_tuple("CityCodeWithoutARow", std::int64_t(9), "Lost City "),
                    std::make_tuple("CityCleaned", std::int64_t(10), "Dotted Mysore1")),
    [](const testing::TestParamInfo<std::tuple<const char*, std::int64_t, const char*>>& info) {
        return std::string(std::get<0>(info.param));
    });

// What the books leave null is written by default and said: a null TIN, name or city, a city code
// without a city row, a city row without a name; a value the books hold is not.
TEST_F(PartyLookupTest, WhatIsWrittenByDefaultIsSaid) {
    file.exec("insert into city values (3, NULL);\n"
              "insert into ledger_acts values (11, 'Nameless City', 3, '29000000004')");
    const struct {
        std::int64_t code;
        QStringList defaulted;
    } cases[] = {
        {1, {}},
        {2, {}}, // a TIN of ten characters is the rules' default, not a null
        {5, {"its party's tin in ledger_acts is null, so the default TIN 29000000000 is written"}},
        {7, {}}, // city code 0: no city, as the rules say
        {8,
         {"its party's name in ledger_acts is null, so no name is written",
          "its party's city in ledger_acts is null, so no city is written"}},
        {9, {"its party's city 77 is not in city, so no city is written"}},
        {11, {"the name of its party's city 3 is null, so no city is written"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookup(c.code).defaulted, c.defaulted) << c.code;
}

// Where a code has several rows, the one used is the first in the table, as a look-up by that code
// returns it.
TEST_F(PartyLookupTest, OfDuplicateRowsTheFirstCounts) {
    file.exec("insert into city values (5, 'FIRST CITY'), (5, 'SECOND CITY');\n"
              "insert into ledger_acts values (20, 'First Party', 5, '29111111111'),"
              " (20, 'Second Party', 1, '33222222222')");
    // The rows differ so that a wrong pick shows: the second ledger row would give OutOfState, the
    // second city row SECOND CITY.
    const PartyLookup party = lookup(20);
    EXPECT_EQ(party.status, PartyLookup::Found);
    EXPECT_EQ(party.selTin.toStdString(), "29111111111");
    EXPECT_EQ(party.selName.toStdString(), "First Party FIRST CITY");
    // A row that is changed moves behind the others, for the look-up as for the table.
    file.exec("update ledger_acts set tin = '29111111112' where name = 'First Party'");
    // Second Party is now the first row, and its TIN starts with 33.
    EXPECT_EQ(lookup(20).status, PartyLookup::OutOfState);
}
