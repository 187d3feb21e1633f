#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace quillon {

class Recordset;

// Values read from the books for a return, with the gaps of the data decided once: a NULL text
// reads as the empty text, a NULL date as no date, a NULL amount as 0.

// A whole number (an account code, a voucher number) as a number, nullopt for NULL. Anything that
// is not a whole number throws QuillonError naming `what` (the voucher it belongs to), so that no
// value from the books is ever joined into a query as text.
std::optional<std::int64_t> WholeNumber(const Recordset& row, const QString& column,
                                        const QString& what);
// A whole number as it is joined into a query: plain decimal.
QString SqlNumber(std::int64_t number);

QString TextOf(const Recordset& row, const QString& column);
QDate DateOf(const Recordset& row, const QString& column);
double AmountOf(const Recordset& row, const QString& column);

// A date as written into an upload file, yyyy-MM-dd; empty for no date.
QString DateText(const QDate& date);

} // namespace quillon
