#include "support/AprilMonth.h"
#include "support/CliFixture.h"
#include "support/ScopedDataSource.h"

// A password of any length and any characters reaches the server whole on every connection, never
// shows, and leaves the lists' connections as protected as the driver's: over a data source that
// asks for TLS and a database that the server takes over TLS alone, the lists are read through
// libpq (a connection without TLS would be refused there), or where the driver does not give its
// connection string back, through the ODBC connection. Under wine the data source lives in the
// host's driver manager: the case is the host's.
#ifndef _WIN32

namespace {

struct PasswordCase {
    const char* name;
    QString password;
    const char* connection; // of the lists
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

class LongPasswordTest : public CliTest, public testing::WithParamInterface<PasswordCase> {};

QString Repeated(const QString& part, int length) {
    QString text;
    while (text.size() < length)
        text += part;
    return text.left(length);
}

} // namespace

TEST_P(LongPasswordTest, TheListsKeepTheDriversTls) {
    const QString& password = GetParam().password;
    ScopedDataSource source(QStringLiteral("SSLmode=require"));
    TestDataFile books(QStringLiteral("quillon_tls_3"), true);
    april::Load(books);
    {
        const ChangedPassword changed(password);
        ASSERT_TRUE(WritePasswordSetting(password, QFile::ReadOwner | QFile::WriteOwner));
        const Result result = Cli(folder() + QStringList{"--json", books.name(), "apr"});
        EXPECT_EQ(result.status, 1) << result.err.toStdString() << result.out.toStdString();
        EXPECT_EQ(Json(result).value("lists").toObject().value("connection").toString(),
                  GetParam().connection)
            << result.out.toStdString();
        for (const QByteArray& printed : {result.out, result.err})
            EXPECT_FALSE(QString::fromUtf8(printed).contains(password.left(40)));
    }
    april::ExpectFiles(program.path(), "04", april::kAprilFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, LongPasswordTest,
    testing::Values(PasswordCase{"LongWithWhatConnectionStringsQuote",
                                 Repeated(QStringLiteral("Qu;ll}on+%{ ='\\x"), 1200), "libpq"},
                    // percent-encoded, too long for the driver to give its string back: the
                    // program cannot know the driver's parameters and reads through it
                    PasswordCase{"NonAscii", Repeated(QStringLiteral("ಕನ್ನಡZoëÅ"), 700), "odbc"}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

#endif
