#pragma once

#include "returns/ReturnGenerator.h"

namespace quillon {

// The month's credit-note (sales return) file: one record per sales-return voucher of the stock
// book, in the order of its credit-note number, whatever its party's state.
ReturnOutcome GenerateCreditNoteFile(ReturnContext& context);

// The voucher list's query for a month number.
QString CreditNoteVoucherQuery(const ReturnContext& context);

} // namespace quillon
