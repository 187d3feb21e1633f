#include "db/DbSession.h"

#include <gtest/gtest.h>

// A failed connection says what it means in plain words where the driver's reason is a known one,
// then the driver's own words; an unknown reason is given as the driver's words alone.
TEST(ConnectFailureTextTest, KnownReasonsInPlainWords) {
    const struct {
        const char* reason;
        const char* meaning; // nullptr: the reason alone
    } cases[] = {
        {"[unixODBC][Driver Manager]Data source name not found and no default driver specified",
         "The ODBC data source edb is not set up on this computer"},
        {"[unixODBC][Driver Manager]Can't open lib '/x/psqlodbcw.so' : file not found",
         "The ODBC driver that the data source edb names cannot be loaded"},
        {"could not connect to server: Connection refused", "cannot be reached"},
        {"timeout expired", "cannot be reached"},
        {"FATAL: password authentication failed for user \"SYSTEM\"",
         "The server refused the password of the database user SYSTEM."},
        {"something else entirely", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = quillon::UnableToConnectText(QString::fromUtf8(c.reason));
        ASSERT_TRUE(text.startsWith("UNABLE TO CONNECT\n")) << text.toStdString();
        if (c.meaning) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.meaning))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("The driver said: ") + c.reason))
                << text.toStdString();
        } else {
            EXPECT_EQ(text, QStringLiteral("UNABLE TO CONNECT\n") + c.reason);
        }
    }
}

// A refused password that the settings file holds cut short (a ; or # outside quotes) says how to
// quote it; one refused whole says to correct it.
TEST(ConnectFailureTextTest, ARefusedPasswordCutShortSaysHowToQuoteIt) {
    const QString refused = QStringLiteral("FATAL: password authentication failed");
    for (const bool cutShort : {false, true}) {
        const QString text = quillon::UnableToConnectText(refused, "/home/c/Quillon.ini", cutShort);
        EXPECT_EQ(text.contains("outside double quotes"), cutShort) << text.toStdString();
        EXPECT_EQ(text.contains("correct it there"), !cutShort) << text.toStdString();
    }
}
