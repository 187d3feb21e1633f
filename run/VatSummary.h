#pragma once

#include "returns/PerKind.h"
#include "returns/ReturnOutcome.h"

#include <QList>
#include <QString>

namespace quillon {

// The month's VAT position, each figure as its label shows it.
struct VatSummary {
    QString inputVatPlus;   // VAT on purchases
    QString inputVatMinus;  // VAT on debit notes
    QString outputVatPlus;  // VAT on sales
    QString outputVatMinus; // VAT on credit notes
    QString netCaption;     // "VAT Payable" or "VAT Refundable"
    QString netAmount;      // never with a minus sign
    QString purchaseUrdBills, purchaseUrdBasic, purchaseUrdVat;
    QString salesUrdBills, salesUrdBasic, salesUrdVat;
};

// One figure of the summary: the window's label that shows it (its name is the figure's key in
// quillon-cli's JSON, which scripts rely on), and whether a run sets it again as it starts.
struct SummaryField {
    QString VatSummary::*figure;
    const char* label;
    bool resetAtStart;
    const char* caption; // as a list of the figures names it
};
// Every figure, in the order the window lays them out.
const QList<SummaryField>& SummaryFields();

// The summary as the window shows it before any run.
VatSummary InitialSummary();

// What a run shows as it starts, in the figures it resets: the four VAT totals and the net at
// 0.00, the payable-or-refundable caption empty. The URD figures are left as they are.
VatSummary ResetSummary();

// The figure that a kind's VAT total is shown in.
QString VatSummary::*FigureOf(VatFigure figure);

// The four VAT figures of the kinds' totals as given so far (a total not yet given counts 0): a
// figure fed by one kind shows that kind's total as it stands, one fed by several their sum.
VatSummary VatFigures(const PerKind<QString>& totals);

// The summary after a run: the VAT figures of the files' totals, the net VAT worked out from them
// with the two decimals they show (payable at 0 or more, else refundable, never with a minus
// sign), and the URD purchase and sales figures of the kinds that count them.
VatSummary SummaryOf(const PerKind<ReturnOutcome>& files);

} // namespace quillon
