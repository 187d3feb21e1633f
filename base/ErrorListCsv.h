#pragma once

#include <QByteArray>

namespace quillon {

class ErrorList;

// The error list as a CSV file (RFC 4180, UTF-8, CR LF line ends): the header "Type,Error", then a
// line per row, each field quoted where it holds a comma, a quote or a line break.
QByteArray ErrorListCsv(const ErrorList& rows);

} // namespace quillon
