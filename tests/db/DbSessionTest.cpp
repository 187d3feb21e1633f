#include "db/DbSession.h"

#include "base/QuillonError.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

using namespace quillon;

TEST(DbSessionTest, ConnectsToTheServerWithAPasswordThatNeedsQuoting) {
    ASSERT_TRUE(TestPassword().contains(';') && TestPassword().contains('}') &&
                TestPassword().contains('+'));
    DbSession session(TestPassword());
    EXPECT_TRUE(session.ConnectServer());
    EXPECT_TRUE(session.isOpen());
}

TEST(DbSessionTest, AWrongPasswordDoesNotConnect) {
    DbSession session(TestPassword() + QStringLiteral("x"));
    EXPECT_FALSE(session.ConnectServer());
}

// Whatever the password holds, it can neither add an attribute nor be shown in an error.
TEST(DbSessionTest, FailedConnectionsNeverShowThePassword) {
    TestDataFile file(QStringLiteral("pwshown"));
    const QStringList passwords = {TestPassword() + QStringLiteral("x"),
                                   QStringLiteral("wrong;DATABASE=edb"), QStringLiteral("a}}b{c")};
    for (const QString& password : passwords) {
        DbSession session(password);
        try {
            session.ConnectDataFile(file.name());
            ADD_FAILURE() << "connected with a wrong password";
        } catch (const QuillonError& error) {
            EXPECT_NE(error.number(), 0);
            EXPECT_FALSE(error.text().isEmpty());
            EXPECT_FALSE(error.text().contains(password)) << error.text().toStdString();
            EXPECT_FALSE(error.text().contains(TestPassword()));
        }
    }
    DbSession session(TestPassword());
    try {
        session.ConnectDataFile(QStringLiteral("no_such_data_file"));
        ADD_FAILURE() << "connected to a data file that does not exist";
    } catch (const QuillonError& error) {
        EXPECT_FALSE(error.text().contains(TestPassword())) << error.text().toStdString();
    }
}

TEST(DbSessionTest, DataFileNamesThatNeedQuoting) {
    for (const QString& stem : {QStringLiteral("shop;2014"), QStringLiteral("shop}x{y"),
                                QStringLiteral(" shop +1%20"), QStringLiteral("it's \\'x")}) {
        TestDataFile file(UniqueDatabaseName(stem), true);
        file.exec(
            QStringLiteral("insert into super values ('2014-04-01','2015-03-31','29000000001')"));
        DbSession session(TestPassword());
        session.ConnectDataFile(file.name());
        EXPECT_EQ(session.dataFile(), file.name());
        session.OpenQuery(session.DbRecordset3, session.DbSql3,
                          QStringLiteral("select * from super"));
        ASSERT_FALSE(session.DbRecordset3.eof()) << file.name().toStdString();
        EXPECT_EQ(session.DbRecordset3.value("kst").toString(), "29000000001");
        session.OpenQuery(session.DbRecordset3, session.DbSql3,
                          QStringLiteral("select current_database() as db"));
        EXPECT_EQ(session.DbRecordset3.value("db").toString(), file.name());
    }
}

// The server itself refuses writes on a data-file connection, whatever form the statement takes.
TEST(DbSessionTest, DataFileConnectionCannotWrite) {
    TestDataFile file(QStringLiteral("readonly"));
    file.exec(QStringLiteral("create sequence s"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    const QStringList writes = {
        QStringLiteral("insert into city values (1, 'X')"),
        QStringLiteral(
            "with w as (insert into city values (2, 'Y') returning code) select * from w"),
        QStringLiteral("select nextval('s')"),
        QStringLiteral("  create table t (x integer)"),
        QStringLiteral("/* comment */ delete from city"),
        QStringLiteral("set transaction read write; insert into city values (3, 'Z')"),
    };
    for (const QString& sql : writes)
        EXPECT_THROW(session.OpenQuery(session.DbRecordset3, session.DbSql3, sql), QuillonError)
            << sql.toStdString();

    session.OpenQuery(session.DbRecordset3, session.DbSql3,
                      QStringLiteral("select count(*) as n from city"));
    EXPECT_EQ(session.DbRecordset3.value("n").toInt(), 0);
}

TEST(DbSessionTest, OpenQueryKeepsTheTextAndWalksTwoRecordSetsAtOnce) {
    TestDataFile file(QStringLiteral("twosets"));
    file.exec(QStringLiteral("insert into city values (1, 'A'), (2, 'B'), (3, NULL)"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());

    const QString list = QStringLiteral("select code from city order by code");
    session.OpenQuery(session.DbRecordset2, session.DbSql2, list);
    EXPECT_EQ(session.DbSql2, list);
    QStringList seen;
    for (; !session.DbRecordset2.eof(); session.DbRecordset2.moveNext()) {
        const QString lookup = QStringLiteral("select * from city where code=") +
                               QString::number(session.DbRecordset2.value("code").toInt());
        session.OpenQuery(session.DbRecordset3, session.DbSql3, lookup);
        EXPECT_EQ(session.DbSql3, lookup);
        seen << (session.DbRecordset3.isNull("name")
                     ? QStringLiteral("<null>")
                     : session.DbRecordset3.value("name").toString());
    }
    EXPECT_EQ(seen, QStringList({"A", "B", "<null>"}));
    EXPECT_THROW(session.DbRecordset2.moveNext(), QuillonError);
}

TEST(DbSessionTest, FailuresOfAQueryAreErrors) {
    TestDataFile file(QStringLiteral("failing"));
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    try {
        session.OpenQuery(session.DbRecordset3, session.DbSql3,
                          QStringLiteral("select * from nothing"));
        FAIL() << "no error";
    } catch (const QuillonError& error) {
        EXPECT_EQ(error.code(), ErrorCode::QueryFailed);
        EXPECT_TRUE(error.description().contains("nothing")) << error.text().toStdString();
    }
    session.OpenQuery(session.DbRecordset3, session.DbSql3, QStringLiteral("select 1 as one"));
    EXPECT_THROW(session.DbRecordset3.value("two"), QuillonError);
}

// The run reads one state of the books while the shop goes on billing.
TEST(DbSessionTest, ASnapshotSeesOneStateOfTheBooks) {
    TestDataFile file(QStringLiteral("snapshot"));
    file.exec("insert into bills (cash_no, inv_date) values (1, '2014-04-01')");
    DbSession session(TestPassword());
    session.ConnectDataFile(file.name());
    const auto count = [&session] {
        session.OpenQuery(session.DbRecordset2, session.DbSql2, "select count(*) as n from bills");
        return session.DbRecordset2.value("n").toInt();
    };
    session.BeginSnapshot();
    EXPECT_EQ(count(), 1);
    file.exec("insert into bills (cash_no, inv_date) values (2, '2014-04-02')");
    EXPECT_EQ(count(), 1) << "a bill made during the run is not seen by it";
    session.EndTransaction();
    EXPECT_EQ(count(), 2);
}
