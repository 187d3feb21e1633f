#include "base/StopSignals.h"
#include "support/ReturnFixture.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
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
        ASSERT_TRUE(startUp());
        choose(books.name());
        messages.shown.clear();
    }

    QString label(const char* name) { return find<QLabel>(name)->text(); }

    TestDataFile books{QStringLiteral("winrun")};
};

} // namespace

// Without the schemas Generate Files runs nothing and says why: which folder lacks which files,
// in its box and in the note.
TEST_F(GenerationWindowTest, WithoutSchemasNothingRuns) {
    const QString xsd = QDir::toNativeSeparators(programFolder.filePath("XSD"));
    QFile::remove(programFolder.filePath("XSD/eval_dn.xsd"));
    generate();
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(messages.shown,
              QStringList{"The schema eval_dn.xsd is not in " + xsd +
                          ", so the files cannot be checked: put the tax authority's schemas "
                          "there, then generate the files again. Nothing was run."});
    EXPECT_TRUE(label("Label10").startsWith("Note : The folder " + xsd + " lacks eval_dn.xsd"))
        << label("Label10").toStdString();
    EXPECT_FALSE(QFileInfo::exists(programFolder.filePath("04")));
    EXPECT_EQ(label("lbl_TaxAmt"), "0.00");
}

// While a run works the note names the file being written and how far it is.
TEST_F(GenerationWindowTest, TheNoteShowsTheProgress) {
    QString noteWithTheBox;
    messages.onShow = [&](const QString& text) {
        if (text.startsWith("critical: Validation failed"))
            noteWithTheBox = find<QLabel>("Label10")->text();
    };
    generate();
    EXPECT_EQ(noteWithTheBox, "Writing Refile_pur_rtn04.xml: 1 of 1 bill");
}

// Each file's VAT total is in its label before that file's "Validation failed" box.
TEST_F(GenerationWindowTest, EachTotalShowsBeforeItsValidationBox) {
    QString shownWithTheBox;
    messages.onShow = [&](const QString& text) {
        if (text.startsWith("critical: Validation failed"))
            shownWithTheBox = label("lbl_InputVAT_Minus");
    };
    generate();
    EXPECT_EQ(shownWithTheBox, "5.00");
}

TEST_F(GenerationWindowTest, AWholeRunShowsItsLabelsRowsAndFiles) {
    generate();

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
    generate();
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
        generate();
        EXPECT_TRUE(messages.shown.isEmpty()) << name;
        EXPECT_FALSE(QDir(programFolder.filePath("04")).exists());
        box->setCurrentIndex(index);
    }
}

// After a run the note says where each file went, or that there was nothing to write for it, and
// whether it is valid.
TEST_F(GenerationWindowTest, TheFilesOfTheRunAndWhetherTheyAreValid) {
    generate();
    const QString folder = QDir::toNativeSeparators(programFolder.filePath("04"));
    EXPECT_EQ(find<QLabel>("Label10")->text().toStdString(),
              "Written into " + folder.toStdString() +
                  ": Refile_pur04.xml valid, Refile_pur_rtn04.xml NOT valid. Nothing to write for "
                  "Refile_sal, Refile_sal_returns.\nNo earlier run of this month is recorded: "
                  "there are no changes to show.");

    books.exec("delete from daybok where v_type = 'DN'");
    messages.shown.clear();
    generate();
    // The run ends with OVER alone, as quillon-cli's: the note says each file is valid.
    EXPECT_EQ(messages.shown, QStringList({"OVER"}));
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
             generate();
         }},
        {"a file where the month folder goes",
         [&] {
             QFile blocker(programFolder.filePath("04"));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
             blocker.close();
             generate();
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
        // No figure of the run that stopped, nor "…" as if one were coming: the window's first.
        EXPECT_EQ(label("lbl_TaxAmt"), "0.00") << what;
        EXPECT_EQ(label("lbl_Pur_URD_NoOfBills"), "") << what;
    }
    messages.shown.clear();
    generate();
    EXPECT_TRUE(messages.shown.contains("OVER"))
        << messages.shown.join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(QFile::exists(programFolder.filePath("04/Refile_pur04.xml")));
}

namespace {

// Takes the file manager's place: the folders the window asks it to open.
class FileManager : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The books' sales made slow (two seconds a query), so that a run is still under way when the
// test acts on it.
void MakeSlow(const TestDataFile& books) {
    books.exec("insert into bills (cash_no, inv_date, sale4_amt, vat4_amt) values "
               "(1, '2014-04-20', 100, 4);\n"
               "create function slow() returns boolean language plpgsql as $$ begin perform "
               "pg_sleep(2); return true; end $$;\n"
               "alter table bills rename to bills_data;\n"
               "create view bills as select b.* from bills_data b, (select slow()) s");
}

} // namespace

// The run works on a thread of its own: meanwhile the window answers, the controls that would
// start or change a run are disabled, no figure shows an earlier run's value, and Escape cancels
// the run, which leaves the month folder as it was; afterwards the focus is on the list.
TEST_F(GenerationWindowTest, ARunCanBeCancelledAndChangesNothing) {
    generate();
    const QByteArray before = [&] {
        QFile file(programFolder.filePath("04/Refile_pur04.xml"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    MakeSlow(books);
    messages.shown.clear();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy ended(&window, &quillon::MainWindow::runEnded);
    find<QPushButton>("Command1")->click();
    ASSERT_TRUE(window.isRunning());
    for (const char* name : {"Command1", "Combo1", "Combo2", "btn_CheckFile"})
        EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(find<QPushButton>("btn_Cancel")->isEnabled());
    EXPECT_EQ(label("lbl_Pur_URD_NoOfBills"), QString(QChar(0x2026)));
    QTest::qWait(300); // the window answers events meanwhile
    ASSERT_TRUE(window.isRunning());
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(label("Label10"), "The run was cancelled; the month folder " +
                                    QDir::toNativeSeparators(programFolder.filePath("04")) +
                                    " was not changed.");
    // The boxes of the files validated before the cancel, and none for the cancel: no error, no
    // OVER.
    EXPECT_FALSE(messages.shown.contains("OVER")) << messages.shown.join('\n').toStdString();
    EXPECT_TRUE(messages.shown.filter("critical: Error").isEmpty())
        << messages.shown.join('\n').toStdString();
    QFile file(programFolder.filePath("04/Refile_pur04.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(programFolder.path()).entryList({".quillon-*"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(find<QPushButton>("Command1")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("btn_Cancel")->isEnabled());
    EXPECT_TRUE(find<QWidget>("grd_Errors")->hasFocus());
    // Nothing the cancelled run had found stands as the month's: no row, no figure.
    EXPECT_TRUE(window.errorList().rows().isEmpty());
    EXPECT_EQ(label("lbl_TaxAmt"), "0.00");
    EXPECT_EQ(label("lbl_InputVAT_Plus"), "0.00");
}

// A run's list is printed and saved under its own data file and month, whatever is chosen since:
// after April, with May chosen, the papers still say April, and so does the note, above the run's
// own, until April is chosen again.
TEST_F(GenerationWindowTest, TheListIsFiledUnderItsOwnMonth) {
    generate();
    ASSERT_FALSE(window.errorList().rows().isEmpty());
    auto* note = find<QLabel>("Label10");
    const QString runNote = note->text();
    auto* months = find<QComboBox>("Combo1");
    months->setCurrentIndex(months->findText("MAY"));
    const QString april = QDir(programFolder.filePath("04")).filePath(books.name() + "-04-errors.");
    EXPECT_EQ(window.papers().proposedListPath("pdf"), april + "pdf");
    EXPECT_EQ(window.papers().proposedListPath("csv"), april + "csv");
    EXPECT_EQ(note->text(), "The figures and the list are those of " + books.name() +
                                ", APR, not of the choice above.\n" + runNote);
    EXPECT_EQ(note->accessibleDescription(), note->text());
    months->setCurrentIndex(months->findText("APR"));
    EXPECT_EQ(note->text(), runNote);
}

// A run past its last chance to stop (here passed for it before it gets there) only renames its
// files into place: the question promises nothing it cannot keep, and Yes closes the window once
// the run has ended, its month complete.
TEST_F(GenerationWindowTest, ARunPuttingItsFilesInPlaceIsLetFinish) {
    window.show();
    QSignalSpy ended(&window, &quillon::MainWindow::runEnded);
    find<QPushButton>("Command1")->click();
    ASSERT_TRUE(window.isRunning());
    quillon::StopIfAskedAtLastChance();
    messages.answer = true;
    window.close();
    if (window.isRunning()) {
        ASSERT_TRUE(ended.wait(60000));
    }
    EXPECT_TRUE(messages.shown.contains(
        "question: A run is putting the month's files in place. Close Quillon once it has?"))
        << messages.shown.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(programFolder.filePath("04/Refile_pur04.xml")));
    EXPECT_FALSE(window.isVisible());
}

// A run that ends while the close question is open (here it fails: the month is in use) is shown
// once the question is answered, not over it; answered No, the window stays with the run's end.
TEST_F(GenerationWindowTest, ARunEndingDuringTheCloseQuestionIsShownAfterIt) {
    window.show();
    QLockFile other(programFolder.filePath(".quillon-04.lock"));
    ASSERT_TRUE(other.tryLock(0));
    messages.answer = false;
    QStringList shownDuringQuestion;
    messages.onShow = [&](const QString& text) {
        if (!text.startsWith("question: "))
            return;
        const qsizetype before = messages.shown.size();
        QTest::qWait(2000); // the run has failed well within this
        shownDuringQuestion = messages.shown.mid(before);
    };
    QSignalSpy ended(&window, &quillon::MainWindow::runEnded);
    find<QPushButton>("Command1")->click();
    ASSERT_TRUE(window.isRunning());
    window.close();
    messages.onShow = nullptr;
    if (window.isRunning() || ended.isEmpty()) {
        ASSERT_TRUE(ended.wait(60000));
    }
    EXPECT_TRUE(shownDuringQuestion.isEmpty()) << shownDuringQuestion.join('\n').toStdString();
    EXPECT_FALSE(messages.shown.filter("critical: ").isEmpty())
        << messages.shown.join('\n').toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isRunning());
}

// The close question's promise holds however long it stays open: the run, done meanwhile, shows
// nothing over it and puts nothing in place before the answer; Yes leaves the month folder as it
// was and closes the window, No lets the run end as it would have.
TEST_F(GenerationWindowTest, TheCloseQuestionHoldsTheRun) {

    window.show();
    // Yes last: it closes the window, the application's last, which ends its event loops as it
    // ends the program (under wine no later loop runs at all).
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        QDir(programFolder.filePath("04")).removeRecursively();
        messages.shown.clear();
        messages.answer = cancel;
        QStringList shownDuringQuestion;
        messages.onShow = [&](const QString& text) {
            if (!text.startsWith("question: "))
                return;
            const qsizetype before = messages.shown.size();
            QTest::qWait(2000); // a run of this month is done well within this
            shownDuringQuestion = messages.shown.mid(before);
            EXPECT_FALSE(QFileInfo::exists(programFolder.filePath("04/Refile_pur04.xml")))
                << "nothing put in place while the question is open";
        };
        QSignalSpy ended(&window, &quillon::MainWindow::runEnded);
        find<QPushButton>("Command1")->click();
        ASSERT_TRUE(window.isRunning());
        window.close();
        if (window.isRunning()) {
            ASSERT_TRUE(ended.wait(60000));
        }
        messages.onShow = nullptr;
        EXPECT_TRUE(shownDuringQuestion.isEmpty()) << shownDuringQuestion.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(programFolder.filePath("04/Refile_pur04.xml")), !cancel);
        EXPECT_EQ(window.isVisible(), !cancel);
        EXPECT_EQ(messages.shown.contains("OVER"), !cancel)
            << messages.shown.join('\n').toStdString();
        window.show();
    }
}

// Closing the window during a run asks whether to cancel it: No lets the run go on to its end,
// Yes cancels it and closes the window once it has stopped.
TEST_F(GenerationWindowTest, ClosingDuringARunAsksFirst) {
    MakeSlow(books);
    window.show();
    for (const bool cancel : {false, true}) {
        messages.shown.clear();
        messages.answer = cancel;
        QSignalSpy ended(&window, &quillon::MainWindow::runEnded);
        find<QPushButton>("Command1")->click();
        ASSERT_TRUE(window.isRunning());
        window.close();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.first().startsWith("question: A run is under way."));
        EXPECT_TRUE(window.isVisible()) << "not before the run has stopped";
        ASSERT_TRUE(window.isRunning());
        ASSERT_TRUE(ended.wait(60000));
        EXPECT_EQ(window.isVisible(), !cancel) << cancel;
        EXPECT_EQ(messages.shown.contains("OVER"), !cancel)
            << messages.shown.join('\n').toStdString();
    }
}

// After a run, Open Folder opens the month folder in the desktop's file manager; before one, and
// during one, it is disabled.
TEST_F(GenerationWindowTest, OpenFolderShowsTheMonthFolder) {
    auto* open = find<QPushButton>("btn_OpenFolder");
    EXPECT_FALSE(open->isEnabled());
    generate();
    ASSERT_TRUE(open->isEnabled());
    FileManager manager;
    QDesktopServices::setUrlHandler("file", &manager, "open");
    open->click();
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(manager.opened, QList<QUrl>{QUrl::fromLocalFile(programFolder.filePath("04"))});
}

#include "GenerationWindowTest.moc"
