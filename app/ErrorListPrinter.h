#pragma once

class QPagedPaintDevice;

namespace quillon {

class ErrorList;

// Prints the error list: a title, the header row and every row with its full text, across as many
// pages as it needs (the header row repeats on each page). Works on any printer, a PDF file
// included.
void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer);

} // namespace quillon
