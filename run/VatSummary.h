#pragma once

#include "returns/ReturnGenerator.h"

#include <QList>
#include <QString>
#include <utility>

namespace quillon {

// Summary labels by control name, with the text each shows.
using LabelTexts = QList<std::pair<QString, QString>>;

// The amount a label shows, read as a number: the longest leading part that reads as a decimal
// number with a point; an empty or non-numeric text reads as 0.
double LeadingNumber(const QString& text);

// Every summary label as the window shows it before any run.
LabelTexts InitialLabels();

// The labels a run sets before its generators: the four VAT totals and the net at 0.00, the
// payable-or-refundable caption empty. The URD labels are left as they are.
LabelTexts ResetLabels();

// Every summary label after a run: the four VAT totals as the generators gave them, the net VAT
// worked out from them with the two decimals they show (payable at 0 or more, else refundable,
// never with a minus sign), and the URD purchase and sales figures.
LabelTexts SummaryLabels(const QString& inputVatPlus, const QString& inputVatMinus,
                         const QString& outputVatPlus, const QString& outputVatMinus,
                         const UrdFigures& purchasesUrd, const UrdFigures& salesUrd);

} // namespace quillon
