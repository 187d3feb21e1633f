#pragma once

#include "returns/ReturnGenerator.h"

namespace quillon {

// The month's purchase file: one record per purchase voucher from a party in the state. Adds the
// purchases from unregistered dealers to the URD figures.
ReturnOutcome GeneratePurchaseFile(ReturnContext& context);

// The voucher list's query for a month number.
QString PurchaseVoucherQuery(const ReturnContext& context);

} // namespace quillon
