#include "support/WindowFixture.h"

#include <QApplication>

// Start-up selects the first data file the server lists, "postgres" on the test server. This test
// gives it a company record with an incorrect TIN for its own time only, so it runs alone.
namespace {

class PostgresCompanyRecord {
public:
    explicit PostgresCompanyRecord(const QString& tin) {
        Exec(QStringLiteral("create table super (dt1 date, dt2 date, kst varchar(20));\n"
                            "insert into super values ('2014-04-01', '2015-03-31', '%1')")
                 .arg(tin));
    }
    ~PostgresCompanyRecord() {
        try {
            Exec(QStringLiteral("drop table if exists super"));
        } catch (const std::exception&) {
            ADD_FAILURE() << "the company record of postgres is left behind";
        }
    }

private:
    static void Exec(const QString& sql) { ExecOnDatabase(QStringLiteral("postgres"), sql); }
};

} // namespace

class StartUpMessageTest : public WindowFixture {};

TEST_F(StartUpMessageTest, TheTinMessageComesBeforeTheWindow) {
    PostgresCompanyRecord record(QStringLiteral("2912345"));
    bool windowShown = true;
    messages.onShow = [&](const QString&) { windowShown = window.isVisible(); };
    ASSERT_TRUE(window.StartUp());
    EXPECT_EQ(find<QComboBox>("Combo2")->currentText(), "postgres");
    EXPECT_EQ(messages.shown, QStringList({"YOUR TIN FOUND TO BE INCORRECT. CHECK THE SAME"}));
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(window.company().tinMarker, "NN");
}
