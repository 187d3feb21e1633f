#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace quillon {

class ErrorList;

// What ties a printed page to its return.
struct PrintHeading {
    QString companyTin;
    QString dataFile;
    QString month;             // as the month list names it
    QString financialYear;     // "01/04/2014 - 31/03/2015"
    QString printedAt = {};    // date and time of printing
    QString checkedFiles = {}; // for the rows of a check of upload files: the files, instead of
                               // the data file and month
    QString summaryHtml = {};  // the VAT summary as the window shows it, on the first page
    QString title = QStringLiteral("Validation Errors"); // of the paper, atop every page
    bool ofRows = true; // a list of rows: the first page counts them, and a header row is printed
};

// Prints the error list: on every page a title block (the heading and "page N of M"; on the first
// the number of rows and the summary too) and the header row, then the rows with their full text.
// Text is set without ligatures, so that what is copied from a PDF is what was printed. A row is
// never split across a page break: it moves to the next page whole, unless it is taller than a
// page. After the rows come the pieces of HTML given (the run's reconciliation), each kept whole on
// a page as a row is. Works on any printer, a PDF file included.
void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer,
                    const PrintHeading& heading = {}, const QStringList& after = {});

} // namespace quillon
