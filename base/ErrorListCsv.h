#pragma once

#include <QByteArray>

namespace quillon {

class ErrorList;

// The error list as a CSV file (RFC 4180, UTF-8 after a byte-order mark, so that spreadsheets
// read it as UTF-8, CR LF line ends): the header "Type,Error,Number,Date,Party,Line", then a line
// per row, each field quoted where it holds a comma, a quote or a line break. The last four are
// those of the record of a validation row, as the file holds them (its number, date, party and the
// failing element's line), empty otherwise. A text that begins with =, +, -, @, TAB or CR, which a
// spreadsheet would run as a formula, is written after an apostrophe, which makes it text.
QByteArray ErrorListCsv(const ErrorList& rows);

} // namespace quillon
