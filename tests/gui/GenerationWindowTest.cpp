#include "support/ReturnFixture.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <functional>

namespace {

// The window on a data file with one month of purchases and debit notes.
class GenerationWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        InstallSampleSchemas(programFolder.path());
        books.exec("insert into super values ('2014-04-01', '2015-03-31', '29710123456');\n"
                   "insert into city values (1, 'BANGALORE');\n"
                   "insert into ledger_acts values (1, 'ABC MEDICALS', 1, '29123456789'), (2, "
                   "'URD', 1, '');\n"
                   "insert into daybok (vno, vdate, v_type, pur_bill_no, bill_dt, pur_act, dn_act, "
                   "recact, "
                   "payact, amount, vat_dn) values "
                   "(1, '2014-04-05', 'PR', 'P/1', '2014-04-05', 1, NULL, 16, NULL, 1000, NULL),"
                   "(1, '2014-04-05', 'PR', 'P/1', '2014-04-05', 1, NULL, 20, NULL, 50.5, NULL),"
                   "(2, '2014-04-06', 'PR', 'P2', '2014-04-06', 2, NULL, 16, NULL, 400.25, NULL),"
                   "(2, '2014-04-06', 'PR', 'P2', '2014-04-06', 2, NULL, 20, NULL, 20, NULL),"
                   "(4, '2014-04-08', 'PR', 'P4', '2014-04-08', 1, NULL, 16, NULL, 0.75, NULL),"
                   "(3, '2014-04-07', 'DN', 'D1', '2014-04-07', NULL, 1, NULL, 16, 100.123, NULL),"
                   "(3, '2014-04-07', 'DN', 'D1', '2014-04-07', NULL, 1, NULL, 20, 5, NULL)");
        ASSERT_TRUE(window.StartUp());
        choose(books.name());
        messages.shown.clear();
    }

    QString label(const char* name) { return find<QLabel>(name)->text(); }

    TestDataFile books{QStringLiteral("winrun")};
};

} // namespace

// While a run works the note names the file being written and how far it is.
TEST_F(GenerationWindowTest, TheNoteShowsTheProgress) {
    QString noteWithTheBox;
    messages.onShow = [&](const QString& text) {
        if (text.startsWith("critical: Validation failed"))
            noteWithTheBox = find<QLabel>("Label10")->text();
    };
    find<QPushButton>("Command1")->click();
    EXPECT_EQ(noteWithTheBox, "Writing Refile_pur_rtn04.xml: 1 of 1 bills");
}

// Each file's VAT total is in its label before that file's "Validation failed" box.
TEST_F(GenerationWindowTest, EachTotalShowsBeforeItsValidationBox) {
    QString shownWithTheBox;
    messages.onShow = [&](const QString& text) {
        if (text.startsWith("critical: Validation failed"))
            shownWithTheBox = label("lbl_InputVAT_Minus");
    };
    find<QPushButton>("Command1")->click();
    EXPECT_EQ(shownWithTheBox, "5.00");
}

TEST_F(GenerationWindowTest, AWholeRunShowsItsLabelsRowsAndFiles) {
    find<QPushButton>("Command1")->click();

    const QString debitFile =
        QDir::toNativeSeparators(programFolder.filePath("04/Refile_pur_rtn04.xml"));
    EXPECT_EQ(messages.shown,
              QStringList({"critical: Validation failed for file " + debitFile, "OVER"}));
    EXPECT_TRUE(QFile::exists(programFolder.filePath("04/Refile_pur04.xml")));
    EXPECT_TRUE(QFile::exists(debitFile));

    EXPECT_EQ(label("lbl_InputVAT_Plus"), "70.50");
    EXPECT_EQ(label("lbl_InputVAT_Minus"), "5.00");
    EXPECT_EQ(label("lbl_OutputVAT_Plus"), "0.00");
    EXPECT_EQ(label("lbl_OutputVAT_Minus"), "0.00");
    EXPECT_EQ(label("lbl_TaxPayableRefundable"), "VAT Refundable");
    EXPECT_EQ(label("lbl_TaxAmt"), "65.50");
    EXPECT_EQ(label("lbl_Pur_URD_NoOfBills"), "1");
    EXPECT_EQ(label("lbl_Pur_URD_Basic_Amt"), "400.25");
    EXPECT_EQ(label("lbl_Pur_URD_VAT_Amt"), "20.00");
    EXPECT_EQ(label("lbl_Sal_URD_NoOfBills"), "0");
    EXPECT_EQ(label("lbl_Sal_URD_Basic_Amt"), "0.00");

    QStringList rows;
    for (const quillon::ErrorList::Row& row : window.errorList().rows())
        rows << row.type + " | " + row.error.section("\r\n", 0, 0);
    EXPECT_EQ(rows, QStringList({"Purchase Within State | B No.P4 Dated:2014-04-08 of ABC MEDICALS "
                                 "BANGALORE omitted due to basic amount being less than Rs.1",
                                 "Debit Notes Within State | <NetVal> (5) is not valid : ",
                                 "Debit Notes Within State | <TotCh> (8) is not valid : "}));
    auto* grid = find<QTableView>("grd_Errors");
    EXPECT_GT(grid->rowHeight(1), grid->rowHeight(0))
        << "a validation row shows its reason's lines";
}

TEST_F(GenerationWindowTest, RefusedRunsChangeNothing) {
    window.errorList().AddErrorRow("kept");
    find<QLabel>("lbl_TaxAmt")->setText("12.34");
    books.exec("update super set kst = '123'");
    choose(books.name());
    messages.shown.clear();
    find<QPushButton>("Command1")->click();
    EXPECT_EQ(messages.shown, QStringList({"INCORRECT TIN CAN NOT PROCEED"}));
    EXPECT_EQ(window.errorList().rows().size(), 1);
    EXPECT_EQ(label("lbl_TaxAmt"), "12.34");
    EXPECT_FALSE(QDir(programFolder.filePath("04")).exists());
}

TEST_F(GenerationWindowTest, NoMonthOrNoDataFileDoesNothing) {
    for (const char* name : {"Combo1", "Combo2"}) {
        QComboBox* box = find<QComboBox>(name);
        const int index = box->currentIndex();
        box->setCurrentIndex(-1);
        find<QPushButton>("Command1")->click();
        EXPECT_TRUE(messages.shown.isEmpty()) << name;
        EXPECT_FALSE(QDir(programFolder.filePath("04")).exists());
        box->setCurrentIndex(index);
    }
}

// After a run the note says where each file went, or that there was nothing to write for it, and
// whether it is valid; a run whose files are all valid says so before "OVER".
TEST_F(GenerationWindowTest, TheFilesOfTheRunAndWhetherTheyAreValid) {
    find<QPushButton>("Command1")->click();
    const QString folder = QDir::toNativeSeparators(programFolder.filePath("04"));
    EXPECT_EQ(find<QLabel>("Label10")->text().toStdString(),
              "Written into " + folder.toStdString() +
                  ": Refile_pur04.xml valid, Refile_pur_rtn04.xml NOT valid. Nothing to write for "
                  "Refile_sal, Refile_sal_returns.");

    books.exec("delete from daybok where v_type = 'DN'");
    messages.shown.clear();
    find<QPushButton>("Command1")->click();
    EXPECT_EQ(messages.shown, QStringList({"Every file of the month is valid.", "OVER"}));
    EXPECT_TRUE(find<QLabel>("Label10")->text().startsWith("Written into " + folder +
                                                           ": Refile_pur04.xml valid."));
}

// A run's own failures (the month in use by another run, a month folder that cannot be made) show
// their message and leave the window open, with the month folder as it was and a note that says
// so; the window goes on working.
TEST_F(GenerationWindowTest, ARunThatFailsLeavesTheWindowOpen) {
    QSignalSpy failed(&window, &quillon::MainWindow::failed);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"in use",
         [&] {
             QLockFile other(programFolder.filePath(".quillon-04.lock"));
             ASSERT_TRUE(other.tryLock(0));
             find<QPushButton>("Command1")->click();
         }},
        {"a file where the month folder goes",
         [&] {
             QFile blocker(programFolder.filePath("04"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             blocker.close();
             find<QPushButton>("Command1")->click();
             QFile::remove(programFolder.filePath("04"));
         }},
    };
    for (const auto& [what, run] : cases) {
        messages.shown.clear();
        run();
        EXPECT_EQ(failed.size(), 0) << what;
        ASSERT_EQ(messages.shown.size(), 1)
            << what << ": " << messages.shown.join('\n').toStdString();
        EXPECT_TRUE(messages.shown.first().startsWith("critical: Error ")) << what;
        EXPECT_FALSE(messages.shown.first().contains("Validation failed")) << what;
        EXPECT_EQ(label("Label10"), "The run stopped; the month folder " +
                                        QDir::toNativeSeparators(programFolder.filePath("04")) +
                                        " was not changed.")
            << what;
    }
    messages.shown.clear();
    find<QPushButton>("Command1")->click();
    EXPECT_TRUE(messages.shown.contains("OVER"))
        << messages.shown.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(QFile::exists(programFolder.filePath("04/Refile_pur04.xml")));
}
