#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quillon {

class Recordset;
class ReturnGenerator;
struct BillName;

// The voucher number of the current row of a voucher list (column vn). A voucher without a number,
// or with one that is not whole, is unreadable (UnreadableValue): its bill is left out.
std::int64_t VoucherNumber(const Recordset& row);

// A purchase or debit-note voucher with its party, as its record names them.
struct PartyVoucher {
    QString selTin;
    QString selName;
    QString number;   // b_no, cleaned of punctuation
    QString dateText; // bill_date as yyyy-MM-dd
};

// Looks up the party of the current voucher row by its account column, in the state only, and
// reads the bill's number and date into name. A party of another state drops the voucher without a
// trace; an account without a ledger_acts row drops it with a row in the error list. nullopt for a
// dropped voucher; an unreadable value throws UnreadableValue.
std::optional<PartyVoucher> VoucherWithParty(ReturnGenerator& generator, const Recordset& row,
                                             const QString& accountColumn, BillName& name);

} // namespace quillon
