#pragma once

#include "base/Money.h"

#include <QString>

namespace quillon {

class Recordset;

// The sums of each voucher's day-book lines: its basic (net) amount on the accounts 16 to 19 and
// its tax on the accounts 20 to 22, in the account column of its type (recact for a purchase,
// payact for a debit note). Every line of the voucher counts, whatever its flags or month.
struct DaybookSums {
    Amount basic;
    Amount tax;
};

// The SQL that joins the sums to a list named `list` whose voucher numbers are its column vn; it
// adds the columns basic and tax.
QString DaybookSumsJoin(const QString& voucherType, const QString& accountColumn);
extern const QString kDaybookSumsColumns;

// The sums of the current row, both or each; a sum that is not an amount throws UnreadableValue.
DaybookSums SumsOf(const Recordset& row);
Amount DaybookBasic(const Recordset& row);
Amount DaybookTax(const Recordset& row);

} // namespace quillon
