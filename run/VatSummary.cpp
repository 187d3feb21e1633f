#include "run/VatSummary.h"

#include "base/Money.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace quillon {

const QList<SummaryField>& SummaryFields() {
    static const QList<SummaryField> fields = {
        {&VatSummary::inputVatPlus, "lbl_InputVAT_Plus", true},
        {&VatSummary::inputVatMinus, "lbl_InputVAT_Minus", true},
        {&VatSummary::outputVatPlus, "lbl_OutputVAT_Plus", true},
        {&VatSummary::outputVatMinus, "lbl_OutputVAT_Minus", true},
        {&VatSummary::netCaption, "lbl_TaxPayableRefundable", true},
        {&VatSummary::netAmount, "lbl_TaxAmt", true},
        {&VatSummary::purchaseUrdBills, "lbl_Pur_URD_NoOfBills", false},
        {&VatSummary::purchaseUrdBasic, "lbl_Pur_URD_Basic_Amt", false},
        {&VatSummary::purchaseUrdVat, "lbl_Pur_URD_VAT_Amt", false},
        {&VatSummary::salesUrdBills, "lbl_Sal_URD_NoOfBills", false},
        {&VatSummary::salesUrdBasic, "lbl_Sal_URD_Basic_Amt", false},
        {&VatSummary::salesUrdVat, "lbl_Sal_URD_VAT_Amt", false},
    };
    return fields;
}

double LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

VatSummary InitialSummary() {
    const QString zero = QStringLiteral("0.00");
    return {zero, zero,      zero, zero, QStringLiteral("VAT Pay/Ref"), zero, QString(), zero,
            zero, QString(), zero, zero};
}

VatSummary ResetSummary() {
    VatSummary reset = InitialSummary();
    reset.netCaption.clear();
    return reset;
}

QString VatSummary::*FigureOf(VatFigure figure) {
    switch (figure) {
    case VatFigure::InputPlus:
        return &VatSummary::inputVatPlus;
    case VatFigure::InputMinus:
        return &VatSummary::inputVatMinus;
    case VatFigure::OutputPlus:
        return &VatSummary::outputVatPlus;
    case VatFigure::OutputMinus:
        return &VatSummary::outputVatMinus;
    }
    throw std::logic_error("a VAT figure the summary does not show");
}

VatSummary VatFigures(const PerKind<QString>& totals) {
    VatSummary summary = InitialSummary();
    for (VatFigure figure : {VatFigure::InputPlus, VatFigure::InputMinus, VatFigure::OutputPlus,
                             VatFigure::OutputMinus}) {
        QStringList fed;
        double sum = 0;
        for (const auto& [kind, total] : totals)
            if (kind->vatFigure == figure) {
                fed << (total.isEmpty() ? QStringLiteral("0.00") : total);
                sum += LeadingNumber(total);
            }
        if (!fed.isEmpty())
            summary.*FigureOf(figure) = fed.size() == 1 ? fed.first() : TotalText(sum);
    }
    return summary;
}

VatSummary SummaryOf(const PerKind<ReturnOutcome>& files) {
    PerKind<QString> totals(files.kinds());
    UrdFigures purchasesUrd, salesUrd;
    for (const auto& [kind, file] : files) {
        totals[*kind] = file.totalText;
        UrdFigures* urd = kind->urdFigure == UrdFigure::Purchases ? &purchasesUrd
                          : kind->urdFigure == UrdFigure::Sales   ? &salesUrd
                                                                  : nullptr;
        if (urd)
            *urd = {urd->bills + file.urd.bills, urd->basic + file.urd.basic,
                    urd->vat + file.urd.vat};
    }
    VatSummary summary = VatFigures(totals);
    const double net =
        (LeadingNumber(summary.outputVatPlus) - LeadingNumber(summary.outputVatMinus)) -
        (LeadingNumber(summary.inputVatPlus) - LeadingNumber(summary.inputVatMinus));
    // Payable at 0 or more, judged on the net as shown, so that the noise of binary fractions never
    // turns an even month into a refund of 0.00.
    const bool payable = RoundedDouble(net, 2, Rounding::HalfAwayFromZero) >= 0;
    summary.netCaption = payable ? QStringLiteral("VAT Payable") : QStringLiteral("VAT Refundable");
    summary.netAmount = TotalText(std::fabs(net));
    summary.purchaseUrdBills = QString::number(purchasesUrd.bills);
    summary.purchaseUrdBasic = TotalText(purchasesUrd.basic);
    summary.purchaseUrdVat = TotalText(purchasesUrd.vat);
    summary.salesUrdBills = QString::number(salesUrd.bills);
    summary.salesUrdBasic = TotalText(salesUrd.basic);
    summary.salesUrdVat = TotalText(salesUrd.vat);
    return summary;
}

} // namespace quillon
