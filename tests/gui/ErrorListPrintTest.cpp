/*
 * Prints error lists to PDF and reads the text back, to check what a reader of the printout gets:
 * whole rows, unjoined letters, repeated headings and sound page breaks. Each test fills an
 * ErrorList, where setErrorType applies to the rows added after it, prints it through PrintToPdf,
 * and searches what PdfText returns for the whole document or for one page. Without a PDF reader
 * the tests skip before they print.
 */
#include "app/ErrorListPrinter.h"
#include "base/ErrorList.h"
#include "support/PdfText.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Returns the path of the PDF, which is read again later, so the temporary folder has to stay
// alive until the last PdfText or Pages call.
QString PrintToPdf(const quillon::ErrorList& rows, const QTemporaryDir& dir,
                   const quillon::PrintHeading& heading = {}) {
    return PrintedPdf(dir,
                      [&](QPrinter& printer) { quillon::PrintErrorList(rows, printer, heading); });
}

int Pages(const QString& pdf) {
    const QString info = Output("pdfinfo", {pdf});
    // From "Pages: 3" followed by further lines, this takes what comes after the label, cuts it at
    // the line end and reads 3. Output without the label gives 0, which the callers' lower bounds
    // on the page count then catch.
    return info.section(QStringLiteral("Pages:"), 1).trimmed().section('\n', 0, 0).toInt();
}

} // namespace

TEST(ErrorListPrintTest, ThePdfHoldsEveryRowInFull) {
    SKIP_WHERE_NO_PDF_READER();
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(
        QStringLiteral("B No.1234 Dated:2014-04-05 of ABC MEDICALS BANGALORE omitted due "
                       "to basic amount being less than Rs.1"));
    rows.setErrorType(QStringLiteral("Sales Within State"));
    quillon::FileRecord record;
    record.label = QStringLiteral("Inv No.");
    // The angle brackets and ampersands in the record and in the error text would be lost or
    // changed if they were printed as markup; the test expects them back unchanged.
    record.number = QStringLiteral("A<3>");
    record.date = QStringLiteral("2014-04-02");
    record.party = QStringLiteral("R & K Pharma");
    record.line = 40;
    rows.AddErrorRow(
        QStringLiteral("<InvNo> 3 Reason :\nElement 'InvNo': [facet 'maxLength'] & more\n"),
        std::make_shared<const quillon::FileRecord>(record),
        QStringLiteral("The schema accepts at most 4 characters; the file holds A<3>x."));

    QTemporaryDir dir;
    const QString text = PdfText(PrintToPdf(rows, dir));
    // Where a cell wraps depends on fonts and column width, so every run of blanks and line breaks
    // becomes one space before the long strings are searched.
    const QString flat = text.simplified();
    for (const char* expected :
         {"Validation Errors", "Type", "Error", "Purchase Within State", "Sales Within State",
          "B No.1234 Dated:2014-04-05", "ABC MEDICALS", "omitted due", "less than Rs.1",
          "<InvNo> 3 Reason :", "Element 'InvNo': [facet 'maxLength'] & more",
          "Element 'InvNo': [facet 'maxLength'] & more Record: Inv No.A<3> Dated:2014-04-02 of R & "
          "K Pharma, line 40 Hint: The schema accepts at most 4 characters; the file holds A<3>x."})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_FALSE(flat.contains("Code")) << "the hidden column is not printed";
}

// What is copied from the PDF is what was printed: no letters joined into a ligature, in the
// rows, the heading or the summary; the first page counts the rows and shows the summary.
TEST(ErrorListPrintTest, TextCopiesAsTypedAndThePageCountsTheRows) {
    SKIP_WHERE_NO_PDF_READER();
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    // Griffin, Office, fluffy and affinity hold the letter groups that fonts tend to join; the
    // data file's name brings them into the heading too.
    rows.AddErrorRow(QStringLiteral("B No.7 of Griffin Office Supplies, fluffy affinity omitted"));
    rows.AddErrorRow(QStringLiteral("B No.8 of Sufi Traders omitted"));
    quillon::PrintHeading heading;
    heading.dataFile = QStringLiteral("office_file");
    heading.summaryHtml = QStringLiteral("<h3>VAT summary</h3><table><tr><td>Input Vat (+)</td>"
                                         "<td>12.50</td></tr></table>");
    QTemporaryDir dir;
    const QString text = PdfText(PrintToPdf(rows, dir, heading));
    for (const char* expected :
         {"Griffin Office Supplies, fluffy affinity", "Sufi Traders", "Data file: office_file",
          "Rows: 2", "VAT summary", "Input Vat (+)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // This range holds the Latin ligature characters; the ffi of Griffin, for one, would come back
    // as the single character U+FB03.
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06)
            << "a ligature in: " << text.toStdString();
}

TEST(ErrorListPrintTest, ALongListRunsOverPages) {
    SKIP_WHERE_NO_PDF_READER();
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Sales Within State"));
    for (int i = 1; i <= 150; ++i)
        rows.AddErrorRow(
            QStringLiteral("Inv No.%1 Dated:2014-04-05 omitted due to basic amount being "
                           "less than Rs.1")
                .arg(i));
    QTemporaryDir dir;
    const QString pdf = PrintToPdf(rows, dir);
    const int pages = Pages(pdf);
    EXPECT_GE(pages, 2);
    const QString text = PdfText(pdf);
    // The blank after the number keeps "Inv No.1 " from being found in "Inv No.10" or "Inv
    // No.150".
    EXPECT_TRUE(text.contains("Inv No.1 ") && text.contains("Inv No.150 "));
    EXPECT_GE(text.count("Sales Within State"), 150);
    // The header row repeats on every page.
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("Type\\s+Error"))), pages);
}

// Every page carries the title block and its number; a row is never split across a page break.
TEST(ErrorListPrintTest, EveryPageTiedToItsReturnAndNoRowSplit) {
    SKIP_WHERE_NO_PDF_READER();
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    for (int i = 1; i <= 60; ++i)
        rows.AddErrorRow(
            QStringLiteral("<TaxCh> (%1) is not valid : \r\nReason :Element 'TaxCh': "
                           "[facet 'fractionDigits'] The value '47.205' has more "
                           "fractional digits than are allowed ('2').\nSECOND LINE %1\n")
                .arg(i));
    QTemporaryDir dir;
    const QString pdf = PrintToPdf(
        rows, dir,
        {"29710123456", "shop2014", "APR", "01/04/2014 - 31/03/2015", "22/12/2026 10:15"});
    const int pages = Pages(pdf);
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        // Only this page is read: a row split over two pages would show one mark without the
        // other, while a row on another page shows neither and passes. Since simplified() trims
        // the end, a closing mark in last place has no blank after it and is looked for with
        // endsWith.
        const QString text = PdfText(pdf, page, page).simplified();
        for (const QString& expected :
             {QStringLiteral("Company TIN: 29710123456"), QStringLiteral("Data file: shop2014"),
              QStringLiteral("Month: APR"),
              QStringLiteral("Financial year: 01/04/2014 - 31/03/2015"),
              QStringLiteral("Printed: 22/12/2026 10:15"),
              QStringLiteral("page %1 of %2").arg(page).arg(pages)})
            EXPECT_TRUE(text.contains(expected))
                << "page " << page << ": " << expected.toStdString() << "\n"
                << text.left(400).toStdString();
        // Each row's first and last lines are on the same page.
        for (int i = 1; i <= 60; ++i)
            EXPECT_EQ(text.contains(QStringLiteral("<TaxCh> (%1) ").arg(i)),
                      text.contains(QStringLiteral("SECOND LINE %1 ").arg(i)) ||
                          text.endsWith(QStringLiteral("SECOND LINE %1").arg(i)))
                << "row " << i << " on page " << page;
    }
}

// A row taller than a page is the one row that is cut: at a line break of its text, each line on
// exactly one page, in order, its pieces under the row's type.
TEST(ErrorListPrintTest, ARowTallerThanAPageRunsOnOverPages) {
    SKIP_WHERE_NO_PDF_READER();
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(QStringLiteral("SHORT ROW BEFORE"));
    // Two hundred lines in a single row, which the printer has to cut, between two short rows that
    // show whether the order holds on both sides.
    QString tall;
    for (int i = 1; i <= 200; ++i)
        tall += QStringLiteral("TALL LINE %1\n").arg(i);
    rows.AddErrorRow(tall);
    rows.AddErrorRow(QStringLiteral("SHORT ROW AFTER"));
    QTemporaryDir dir;
    const QString pdf = PrintToPdf(rows, dir);
    const int pages = Pages(pdf);
    // With fewer than three pages, the check for the continued type in the loop would never run.
    ASSERT_GE(pages, 3);
    QStringList seen;
    const QRegularExpression shown(QStringLiteral("(TALL LINE \\d+|SHORT ROW \\w+)"));
    for (int page = 1; page <= pages; ++page) {
        const QString text = PdfText(pdf, page, page);
        EXPECT_TRUE(text.contains(QStringLiteral("page %1 of %2").arg(page).arg(pages)));
        // The tall row may begin on page 2 instead of under the short row, so only from page 3 on
        // is a continued piece certain.
        if (page > 2) {
            EXPECT_TRUE(text.contains("Purchase Within State (continued)")) << page;
        }
        // Matches are gathered in reading order across the pages, so the one comparison at the end
        // catches a line that is lost, printed twice or out of place.
        for (auto match = shown.globalMatch(text); match.hasNext();)
            seen << match.next().captured(1);
    }
    QStringList expected{"SHORT ROW BEFORE"};
    for (int i = 1; i <= 200; ++i)
        expected << QStringLiteral("TALL LINE %1").arg(i);
    expected << "SHORT ROW AFTER";
    EXPECT_EQ(seen, expected);
}
