#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace quillon {

struct FailedElement;
struct ReturnKind;

// Whose value of the books an element of a record writes.
enum class BookEntry {
    Bill,  // the record's own entry: its voucher, or its bill
    Party, // the party account of the record's bill
    Record // worked out from other elements of the same record
};

// Where in the books an element's value comes from, so that a value the schema refuses can be
// mended there. With the kinds: each kind lists its elements that come from the books.
struct ElementOrigin {
    const char* element;
    QString what;   // "the VAT lines (account heads 20 to 22)"; for a Record entry, its elements
    QString book;   // "the day book"
    QString column; // "daybok.amount", as the books name it
    BookEntry entry;
};

// The book entries one written record comes from: its own ("voucher 1234", "cash bill 12") and
// its party's account. Kept for every record of a file while it is checked, so it is small.
struct RecordSource {
    const char* entry = nullptr; // "voucher", "cash bill"; null where not known
    std::int64_t number = 0;
    std::optional<std::int64_t> party = std::nullopt; // the ledger account
};
// "voucher 1234"; empty where not known.
QString EntryText(const RecordSource& source);

// The hint of a validation row of a file of that kind: the schema's words the row carries, then,
// for an element's own value that comes from the books, where it comes from and that it is
// corrected there ("It comes from the VAT lines (account heads 20 to 22) of voucher 1234 in the day
// book (daybok.amount): correct it there."). Where the record's source is not known, the entry is
// named by the record ("the voucher of this record"). Empty where neither is known.
QString ElementHint(const ReturnKind& kind, const FailedElement& failed,
                    const RecordSource* source);

} // namespace quillon
