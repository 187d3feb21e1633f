#pragma once

#include <QString>

class QPagedPaintDevice;

namespace quillon {

class ErrorList;

// What ties a printed page to its return.
struct PrintHeading {
    QString companyTin;
    QString dataFile;
    QString month;         // as the month list names it
    QString financialYear; // "01/04/2014 - 31/03/2015"
    QString printedAt;     // date and time of printing
};

// Prints the error list: on every page a title block (the heading and "page N of M") and the
// header row, then the rows with their full text. A row is never split across a page break: it
// moves to the next page whole, unless it is taller than a page. Works on any printer, a PDF file
// included.
void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer,
                    const PrintHeading& heading = {});

} // namespace quillon
