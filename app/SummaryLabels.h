#pragma once

#include "run/VatSummary.h"

#include <QList>

namespace quillon {

// The window's label for each figure of the VAT summary, by control name.
struct SummaryLabel {
    QString VatSummary::*figure;
    const char* control;
};
const QList<SummaryLabel>& SummaryLabels();

} // namespace quillon
