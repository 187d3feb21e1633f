#include "run/SetupCheck.h"
#include "support/WindowFixture.h"

#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>

// Check Set-up... shows the set-up check's own lines for the window's program folder and
// password, and Check Again shows what was put right or broken since.
class SetupCheckWindowTest : public WindowFixture {};

namespace {

// The lines but the data files', which other tests' data files, made and dropped beside this one,
// change from one moment to the next.
QStringList Steady(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf(
        [](const QString& line) { return line.contains(QLatin1String("Data files: ")); });
    return lines;
}

} // namespace

TEST_F(SetupCheckWindowTest, ShowsTheChecksLinesAndChecksAgain) {
    ASSERT_TRUE(startUp());
    InstallSampleSchemas(programFolder.path());
    const auto expected = [&] {
        return quillon::SetupText(quillon::CheckSetup({programFolder.path(), TestPassword()}));
    };
    find<QPushButton>("btn_CheckSetup")->click();
    // not modal: the window stays usable beside it
    auto* view = window.findChild<QDialog*>(QStringLiteral("SetupCheckView"));
    ASSERT_NE(view, nullptr);
    auto* text = view->findChild<QPlainTextEdit*>(QStringLiteral("txt_SetupCheck"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Steady(text->toPlainText()), Steady(expected()));
    EXPECT_TRUE(text->toPlainText().contains("OK     Schema eval_pur.xsd: "))
        << text->toPlainText().toStdString();
    EXPECT_FALSE(text->toPlainText().contains(TestPassword()));

    QFile::remove(QDir(programFolder.path()).filePath("XSD/eval_cn.xsd"));
    view->findChild<QPushButton*>(QStringLiteral("btn_CheckAgain"))->click();
    EXPECT_EQ(Steady(text->toPlainText()), Steady(expected()));
    EXPECT_TRUE(text->toPlainText().contains("FAULT  Schema eval_cn.xsd: "))
        << text->toPlainText().toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('\n').toStdString();
}
