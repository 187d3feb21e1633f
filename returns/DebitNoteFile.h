#pragma once

#include "returns/ReturnGenerator.h"

namespace quillon {

// The month's debit-note (purchase return) file: one record per debit note from a party in the
// state that passes the inventory test.
ReturnOutcome GenerateDebitNoteFile(ReturnContext& context);

// The voucher list's query for a month number.
QString DebitNoteVoucherQuery(const ReturnContext& context);

} // namespace quillon
