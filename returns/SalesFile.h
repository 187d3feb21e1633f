#pragma once

#include "returns/ReturnGenerator.h"

namespace quillon {

// The month's sales file: one record per cash bill, then one per credit bill, each as a sale to an
// unregistered purchaser. Every written bill adds to the URD sales figures.
ReturnOutcome GenerateSalesFile(ReturnContext& context);

// The queries of the month's cash and credit bills.
QString CashBillQuery(const ReturnContext& context);
QString CreditBillQuery(const ReturnContext& context);

} // namespace quillon
