#include "run/VatSummary.h"

#include "base/Money.h"

#include <QRegularExpression>
#include <cmath>

namespace quillon {

const QList<SummaryField>& SummaryFields() {
    static const QList<SummaryField> fields = {
        {&VatSummary::inputVatPlus, true},      {&VatSummary::inputVatMinus, true},
        {&VatSummary::outputVatPlus, true},     {&VatSummary::outputVatMinus, true},
        {&VatSummary::netCaption, true},        {&VatSummary::netAmount, true},
        {&VatSummary::purchaseUrdBills, false}, {&VatSummary::purchaseUrdBasic, false},
        {&VatSummary::purchaseUrdVat, false},   {&VatSummary::salesUrdBills, false},
        {&VatSummary::salesUrdBasic, false},    {&VatSummary::salesUrdVat, false},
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

VatSummary SummaryOf(const QString& inputVatPlus, const QString& inputVatMinus,
                     const QString& outputVatPlus, const QString& outputVatMinus,
                     const UrdFigures& purchasesUrd, const UrdFigures& salesUrd) {
    const double net = (LeadingNumber(outputVatPlus) - LeadingNumber(outputVatMinus)) -
                       (LeadingNumber(inputVatPlus) - LeadingNumber(inputVatMinus));
    // Payable at 0 or more, judged on the net as shown, so that the noise of binary fractions never
    // turns an even month into a refund of 0.00.
    const bool payable = RoundedDouble(net, 2, Rounding::HalfAwayFromZero) >= 0;
    return {inputVatPlus,
            inputVatMinus,
            outputVatPlus,
            outputVatMinus,
            payable ? QStringLiteral("VAT Payable") : QStringLiteral("VAT Refundable"),
            TotalText(std::fabs(net)),
            QString::number(purchasesUrd.bills),
            TotalText(purchasesUrd.basic),
            TotalText(purchasesUrd.vat),
            QString::number(salesUrd.bills),
            TotalText(salesUrd.basic),
            TotalText(salesUrd.vat)};
}

} // namespace quillon
