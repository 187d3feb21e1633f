#include "support/PdfText.h"
#include "support/TallyMonth.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

// The window after a run of the hand-worked month.
class CheckAndTotalsWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        InstallSampleSchemas(programFolder.path());
        tally::Load(books);
        ASSERT_TRUE(startUp());
        choose(books.name());
        generate();
        messages.shown.clear();
    }

    TestDataFile books{QStringLiteral("wintally")};
};

// Lines of the figures as the view and the printout lay them out, blanks collapsed.
const QStringList kShownLines = {
    "Purchase Within State Count Basic VAT",
    "In the books 8 22631.38 1198.06",
    "Left out for another reason 2 130.00 10.00",
    "Dropped: a party of another state 1 5000.00 250.00",
    "VAT of the label 938.06 = 938.03 written + 0.03 left out below Rs.1",
    "Dropped: not in the stock book 1 100.00 5.00",
    "VAT of the label 120.60 = 120.60 written (the VAT of bills below Rs.1 does not count)",
    "Credit Note Within State Count Basic VAT",
    "VAT of the label 10.44 = 10.42 written + 0.02 left out below Rs.1",
};

} // namespace

// Totals... shows the run's reconciliation of every file; the printout carries it after the rows.
TEST_F(CheckAndTotalsWindowTest, TheTotalsOfTheRunOnRequestAndInThePrintout) {
    ASSERT_TRUE(find<QPushButton>("btn_Totals")->isEnabled());
    QWidget* view = window.showTotals();
    ASSERT_NE(view, nullptr);
    const QString shown =
        view->findChild<QTextBrowser*>("txt_Totals")->toPlainText().replace('\t', ' ').simplified();
    for (const QString& line : kShownLines)
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.toStdString();
    view->close();

    QTemporaryDir dir;
    SKIP_WHERE_NO_PDF_READER();
    const QString printed = PdfText(PrintedPdf(dir, [this](QPrinter& printer) {
                                window.papers().printErrors(printer);
                            })).simplified();
    const qsizetype tallyAt = printed.indexOf("Reconciliation with the books");
    ASSERT_GE(tallyAt, 0) << printed.toStdString();
    EXPECT_GT(tallyAt, printed.lastIndexOf("is not valid")) << "after the error list";
    for (const QString& line : kShownLines)
        EXPECT_TRUE(printed.mid(tallyAt).contains(line)) << line.toStdString();
    EXPECT_TRUE(printed.contains("Data file: " + books.name()));
    // The summary as the window shows it, each figure named by its caption as it reads now (the
    // VAT's says payable or refundable), and no caption on a line of its own.
    const qsizetype summaryAt = printed.indexOf("VAT summary");
    ASSERT_GE(summaryAt, 0) << printed.toStdString();
    EXPECT_LT(summaryAt, printed.indexOf("is not valid")) << "on the first page, before the rows";
    const QString vat = find<QLabel>("lbl_TaxPayableRefundable")->text();
    ASSERT_NE(vat, "VAT Pay/Ref") << "a run names the VAT's direction";
    for (const auto& [control, caption] :
         {std::pair{"lbl_InputVAT_Plus", QString("Input Vat (+)")},
          {"lbl_TaxAmt", vat},
          {"lbl_Sal_URD_VAT_Amt", QString("URD Sales, VAT Amt")}}) {
        const QString line = caption + " " + find<QLabel>(control)->text();
        EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n" << printed.toStdString();
    }
    EXPECT_FALSE(printed.contains("VAT Pay/Ref")) << printed.toStdString();
    EXPECT_EQ(printed.count(vat), 1) << printed.toStdString();
}

// Check File... checks chosen files as the run checks its own: the rows with their records, the
// note says what was found, a message for each file that is not valid; the totals of the run are
// no longer those of the list.
TEST_F(CheckAndTotalsWindowTest, CheckingFilesFromTheWindow) {
    const QString purchases = QDir(programFolder.filePath("04")).filePath("Refile_pur04.xml");
    const QString debitNotes = QDir(programFolder.filePath("04")).filePath("Refile_pur_rtn04.xml");
    // The button's file dialog, answered as the user answers it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(programFolder.filePath("04"));
        dialog->selectFile("\"Refile_pur04.xml\" \"Refile_pur_rtn04.xml\"");
        QMetaObject::invokeMethod(dialog, "accept"); // the dialog's own, which takes the files
    });
    find<QPushButton>("btn_CheckFile")->click();

    ASSERT_EQ(window.errorList().rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const quillon::FileRecord& record = *window.errorList().rows().at(i).record;
        EXPECT_EQ(
            april::RecordKey(record.kind, record.number, record.date, record.party, record.line),
            april::kRecords.at(i));
    }
    EXPECT_EQ(find<QLabel>("Label10")->text(),
              "Checked: Refile_pur04.xml NOT valid, Refile_pur_rtn04.xml valid.");
    EXPECT_EQ(messages.shown, QStringList({"critical: Validation failed for file " +
                                           QDir::toNativeSeparators(purchases)}));
    EXPECT_FALSE(find<QPushButton>("btn_Totals")->isEnabled());
    EXPECT_EQ(window.showTotals(), nullptr);

    QTemporaryDir dir;
    SKIP_WHERE_NO_PDF_READER();
    const QString printed = PdfText(PrintedPdf(dir, [this](QPrinter& printer) {
                                window.papers().printErrors(printer);
                            })).simplified();
    EXPECT_TRUE(printed.contains("Checked: " + QDir::toNativeSeparators(purchases)))
        << printed.toStdString();
    EXPECT_FALSE(printed.contains("Reconciliation with the books"));

    messages.shown.clear();
    window.checkFiles({debitNotes});
    EXPECT_TRUE(window.errorList().rows().isEmpty());
    EXPECT_EQ(messages.shown, QStringList({"The file is valid."}));
}
