#pragma once

#include <QString>

#include <cstdint>

namespace quillon {

class DbSession;

// The sums of one voucher's day-book lines, on DbRecordset3: its basic (net) amount on the accounts
// 16 to 19 and its tax on the accounts 20 to 22, in the account column of its type (recact for a
// purchase, payact for a debit note). Every line of the voucher counts, whatever its flags. A sum that
// is not an amount throws UnreadableValue.
struct DaybookSums {
    double basic;
    double tax;
};

DaybookSums SumVoucher(DbSession& session, const QString& voucherType, const QString& accountColumn,
                       std::int64_t voucher);

} // namespace quillon
