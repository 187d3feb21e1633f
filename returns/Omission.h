#pragma once

#include "returns/ReturnKind.h"

#include <cstdint>
#include <optional>

namespace quillon {

// The error-list text for a bill left out of its file because its basic amount is below Rs.1.
// The party part (" of " and SelName) is there for the kinds that name one.
QString OmissionText(const ReturnKind& kind, const QString& number, const QString& dateText,
                     const QString& selName = QString());

// The error-list text for a bill left out because its party account has no ledger_acts row.
QString MissingAccountText(const ReturnKind& kind, const QString& number, const QString& dateText,
                           std::optional<std::int64_t> accountCode);

} // namespace quillon
