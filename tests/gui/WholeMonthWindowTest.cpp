#include "support/AprilMonth.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

class WholeMonthWindowTest : public WindowFixture {};

} // namespace

TEST_F(WholeMonthWindowTest, AprilThroughTheWindow) {
    InstallSampleSchemas(programFolder.path());
    TestDataFile books(QStringLiteral("aprilwin"));
    april::Load(books);
    ASSERT_TRUE(window.StartUp());
    choose(books.name());
    messages.shown.clear();
    find<QPushButton>("Command1")->click();

    april::ExpectFiles(programFolder.path(), "04", april::kAprilFiles);
    april::ExpectRows(window.errorList().rows());
    const QHash<QString, QString> expected = april::Labels();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(find<QLabel>(it.key().toLatin1().constData())->text(), it.value())
            << it.key().toStdString();
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown.last(), "OVER");
}
