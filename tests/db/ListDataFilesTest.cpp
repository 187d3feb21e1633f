/*
 * Makes databases with chosen names on the test server, takes the list from ListDataFiles, then
 * reads the same catalogue query itself and compares which names come back and in what order.
 */
#include "db/DataFiles.h"
#include "db/DbSession.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>
#include <memory>

using namespace quillon;

TEST(ListDataFilesTest, ServerOrderWithoutTheSystemsDatabases) {
    std::vector<std::unique_ptr<TestDatabase>> made;
    for (const char* name : {"mgmtsvr", "shop2013", "EDB", "Template1", "old_template_x"})
        made.push_back(std::make_unique<TestDatabase>(QString::fromLatin1(name)));

    DbSession session(TestPassword());
    ASSERT_TRUE(session.ConnectServer());
    const QStringList listed = ListDataFiles(session);
    EXPECT_EQ(session.DbSql1, QStringLiteral("select * from pg_catalog.pg_database"));

    // The match is on case: edb and template1 must be left out, while EDB and Template1 are in the
    // wanted names. A name with template in its middle is left out too.
    for (const char* name : {"edb", "template0", "template1", "mgmtsvr", "old_template_x"})
        EXPECT_FALSE(listed.contains(QString::fromLatin1(name))) << name;

    // The server's own order of the names that must be listed.
    const QStringList wanted = {"postgres", "shop2013", "EDB", "Template1"};
    QStringList serverOrder;
    session.OpenQuery(session.DbRecordset1, session.DbSql1,
                      QStringLiteral("select * from pg_catalog.pg_database"));
    for (; !session.DbRecordset1.eof(); session.DbRecordset1.moveNext())
        if (wanted.contains(session.DbRecordset1.value("datname").toString()))
            serverOrder << session.DbRecordset1.value("datname").toString();
    QStringList listedOrder;
    for (const QString& name : listed)
        if (wanted.contains(name))
            listedOrder << name;
    // Without the size check, a wanted name the server does not have would be absent from both
    // lists and the comparison would still pass.
    EXPECT_EQ(serverOrder.size(), wanted.size());
    EXPECT_EQ(listedOrder, serverOrder);
}
