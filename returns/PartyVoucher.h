#pragma once

#include "returns/ElementOrigin.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace quillon {

class Recordset;
class ReturnGenerator;
struct BillAmounts;
struct BillName;
struct DaybookSums;

// The voucher number of the current row of a voucher list (column vn). A voucher without a number,
// or with one that is not whole, is unreadable (UnreadableValue): its bill is left out.
std::int64_t VoucherNumber(const Recordset& row);

// A purchase or debit-note voucher with its party, as its record names them.
struct PartyVoucher {
    QString selTin;
    QString selName;
    QString number;        // b_no, cleaned of punctuation
    QString dateText;      // bill_date as yyyy-MM-dd
    RecordSource source;   // the voucher and the party's account
    QStringList defaulted; // what is written by default, the books holding nothing for it
};

// The party of the current voucher row (joined by its account column with PartyJoin), in the
// state only, and the bill's number and date, read into name. A party of another state leaves the
// voucher out without a row; an account without a ledger_acts row leaves it out with a row in the
// error list; either is tallied with the voucher's amounts, which are read only then. nullopt for a
// voucher left out; an unreadable value throws UnreadableValue.
std::optional<PartyVoucher> VoucherWithParty(ReturnGenerator& generator, const Recordset& row,
                                             const QString& accountColumn, BillName& name,
                                             const std::function<BillAmounts()>& amounts);

// The query of a purchase or debit-note list: `list`, the month's vouchers (vn, b_dt and the
// party's account among them), with further columns, each voucher with its day-book sums (of the
// voucher type, in the account column given) and its party, by date and then number.
QString PartyVoucherQuery(const QString& list, const QString& columns, const QString& voucherType,
                          const QString& accountColumn, const QString& partyAccount);

// What the purchase and the debit-note files differ in, beyond their query.
struct PartyVoucherRules {
    QString accountColumn; // the party's account: pur_act or dn_act
    bool inventoryTest;    // a voucher flagged vat_dn 0 counts only where the stock book holds it
    // The record's values, in the order of the kind's layout.
    std::function<QStringList(const PartyVoucher&, const DaybookSums&)> values;
};

// Writes the vouchers of the open list (its party joined with PartyJoin, its sums with
// DaybookSumsJoin): a voucher's VAT counts even where it is left out below Rs.1.
void WritePartyVouchers(ReturnGenerator& generator, const PartyVoucherRules& rules);

} // namespace quillon
