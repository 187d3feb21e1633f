#pragma once

#include "db/BookValues.h"
#include "returns/ReturnKind.h"

#include <cstdint>
#include <optional>

namespace quillon {

// The error-list text for a bill left out of its file because its basic amount is below Rs.1.
// The party part (" of " and SelName) is there for the kinds that name one.
QString BelowMinimumText(const ReturnKind& kind, const QString& number, const QString& dateText,
                         const QString& selName = QString());

// The error-list text for a bill left out because one of its values cannot be written as the books
// hold it: the column and the value as stored.
QString UnreadableText(const ReturnKind& kind, const QString& number, const QString& dateText,
                       const UnreadableValue& value);

// The error-list text for a bill left out because its party account has no ledger_acts row.
QString MissingAccountText(const ReturnKind& kind, const QString& number, const QString& dateText,
                           std::optional<std::int64_t> accountCode);

// What DefaultedText says of a bill whose number is null: an empty number is written.
QString NullNumberText(const QString& column);

// The error-list text for a bill written with a value that the books leave null, written by
// default: what was null and what was written in its place.
QString DefaultedText(const ReturnKind& kind, const QString& number, const QString& dateText,
                      const QString& what);

} // namespace quillon
