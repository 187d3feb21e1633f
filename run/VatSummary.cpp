#include "run/VatSummary.h"

#include "base/Money.h"

#include <QRegularExpression>
#include <cmath>

namespace quillon {

double LeadingNumber(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

LabelTexts InitialLabels() {
    const QString zero = QStringLiteral("0.00");
    return {{QStringLiteral("lbl_InputVAT_Plus"), zero},
            {QStringLiteral("lbl_InputVAT_Minus"), zero},
            {QStringLiteral("lbl_OutputVAT_Plus"), zero},
            {QStringLiteral("lbl_OutputVAT_Minus"), zero},
            {QStringLiteral("lbl_TaxPayableRefundable"), QStringLiteral("VAT Pay/Ref")},
            {QStringLiteral("lbl_TaxAmt"), zero},
            {QStringLiteral("lbl_Pur_URD_NoOfBills"), QString()},
            {QStringLiteral("lbl_Pur_URD_Basic_Amt"), zero},
            {QStringLiteral("lbl_Pur_URD_VAT_Amt"), zero},
            {QStringLiteral("lbl_Sal_URD_NoOfBills"), QString()},
            {QStringLiteral("lbl_Sal_URD_Basic_Amt"), zero},
            {QStringLiteral("lbl_Sal_URD_VAT_Amt"), zero}};
}

LabelTexts ResetLabels() {
    const QString zero = QStringLiteral("0.00");
    return {{QStringLiteral("lbl_InputVAT_Minus"), zero},
            {QStringLiteral("lbl_InputVAT_Plus"), zero},
            {QStringLiteral("lbl_OutputVAT_Minus"), zero},
            {QStringLiteral("lbl_OutputVAT_Plus"), zero},
            {QStringLiteral("lbl_TaxAmt"), zero},
            {QStringLiteral("lbl_TaxPayableRefundable"), QString()}};
}

LabelTexts SummaryLabels(const QString& inputVatPlus, const QString& inputVatMinus,
                         const QString& outputVatPlus, const QString& outputVatMinus,
                         const UrdFigures& purchasesUrd, const UrdFigures& salesUrd) {
    const double net = (LeadingNumber(outputVatPlus) - LeadingNumber(outputVatMinus)) -
                       (LeadingNumber(inputVatPlus) - LeadingNumber(inputVatMinus));
    // Payable at 0 or more, judged on the net as shown, so that the noise of binary fractions never
    // turns an even month into a refund of 0.00.
    const bool payable = RoundedDouble(net, 2, Rounding::HalfAwayFromZero) >= 0;
    return {
        {QStringLiteral("lbl_InputVAT_Plus"), inputVatPlus},
        {QStringLiteral("lbl_InputVAT_Minus"), inputVatMinus},
        {QStringLiteral("lbl_OutputVAT_Plus"), outputVatPlus},
        {QStringLiteral("lbl_OutputVAT_Minus"), outputVatMinus},
        {QStringLiteral("lbl_TaxPayableRefundable"),
         payable ? QStringLiteral("VAT Payable") : QStringLiteral("VAT Refundable")},
        {QStringLiteral("lbl_TaxAmt"), TotalText(std::fabs(net))},
        {QStringLiteral("lbl_Pur_URD_NoOfBills"), QString::number(purchasesUrd.bills)},
        {QStringLiteral("lbl_Pur_URD_Basic_Amt"), TotalText(purchasesUrd.basic)},
        {QStringLiteral("lbl_Pur_URD_VAT_Amt"), TotalText(purchasesUrd.vat)},
        {QStringLiteral("lbl_Sal_URD_NoOfBills"), QString::number(salesUrd.bills)},
        {QStringLiteral("lbl_Sal_URD_Basic_Amt"), TotalText(salesUrd.basic)},
        {QStringLiteral("lbl_Sal_URD_VAT_Amt"), TotalText(salesUrd.vat)},
    };
}

} // namespace quillon
