#include "run/VatSummary.h"

#include "base/Money.h"

#include <stdexcept>

namespace quillon {

std::int64_t VatSummary::netVat() const {
    return (outputVatPlus - outputVatMinus) - (inputVatPlus - inputVatMinus);
}

const QList<SummaryField>& SummaryFields() {
    static const QList<SummaryField> fields = {
        {Figure::InputVatPlus, "lbl_InputVAT_Plus", true, "Input Vat (+)"},
        {Figure::InputVatMinus, "lbl_InputVAT_Minus", true, "Input Vat (-)"},
        {Figure::OutputVatPlus, "lbl_OutputVAT_Plus", true, "Output Vat (+)"},
        {Figure::OutputVatMinus, "lbl_OutputVAT_Minus", true, "Output Vat (-)"},
        {Figure::NetCaption, "lbl_TaxPayableRefundable", true, "VAT payable or refundable"},
        {Figure::NetAmount, "lbl_TaxAmt", true, "Net VAT"},
        {Figure::PurchaseUrdBills, "lbl_Pur_URD_NoOfBills", false, "URD purchase bills"},
        {Figure::PurchaseUrdBasic, "lbl_Pur_URD_Basic_Amt", false, "URD purchase basic"},
        {Figure::PurchaseUrdVat, "lbl_Pur_URD_VAT_Amt", false, "URD purchase VAT"},
        {Figure::SalesUrdBills, "lbl_Sal_URD_NoOfBills", false, "URD sales bills"},
        {Figure::SalesUrdBasic, "lbl_Sal_URD_Basic_Amt", false, "URD sales basic"},
        {Figure::SalesUrdVat, "lbl_Sal_URD_VAT_Amt", false, "URD sales VAT"},
    };
    return fields;
}

QString FigureText(const VatSummary& summary, Figure figure) {
    const auto bills = [&summary](const UrdFigures& urd) {
        return summary.urdCounted ? QString::number(urd.bills) : QString();
    };
    const std::int64_t net = summary.net == VatSummary::Net::WorkedOut ? summary.netVat() : 0;
    switch (figure) {
    case Figure::InputVatPlus:
        return HundredthsText(summary.inputVatPlus);
    case Figure::InputVatMinus:
        return HundredthsText(summary.inputVatMinus);
    case Figure::OutputVatPlus:
        return HundredthsText(summary.outputVatPlus);
    case Figure::OutputVatMinus:
        return HundredthsText(summary.outputVatMinus);
    case Figure::NetCaption:
        switch (summary.net) {
        case VatSummary::Net::BeforeAnyRun:
            return QStringLiteral("VAT Pay/Ref");
        case VatSummary::Net::Running:
            return QString();
        case VatSummary::Net::WorkedOut:
            return net >= 0 ? QStringLiteral("VAT Payable") : QStringLiteral("VAT Refundable");
        }
        break;
    case Figure::NetAmount:
        return HundredthsText(net < 0 ? -net : net);
    case Figure::PurchaseUrdBills:
        return bills(summary.purchasesUrd);
    case Figure::PurchaseUrdBasic:
        return TotalText(summary.purchasesUrd.basic);
    case Figure::PurchaseUrdVat:
        return TotalText(summary.purchasesUrd.vat);
    case Figure::SalesUrdBills:
        return bills(summary.salesUrd);
    case Figure::SalesUrdBasic:
        return TotalText(summary.salesUrd.basic);
    case Figure::SalesUrdVat:
        return TotalText(summary.salesUrd.vat);
    }
    throw std::logic_error("a figure the summary does not show");
}

VatSummary InitialSummary() {
    return {};
}

VatSummary ResetSummary() {
    VatSummary reset;
    reset.net = VatSummary::Net::Running;
    return reset;
}

Figure FigureOf(VatFigure figure) {
    switch (figure) {
    case VatFigure::InputPlus:
        return Figure::InputVatPlus;
    case VatFigure::InputMinus:
        return Figure::InputVatMinus;
    case VatFigure::OutputPlus:
        return Figure::OutputVatPlus;
    case VatFigure::OutputMinus:
        return Figure::OutputVatMinus;
    }
    throw std::logic_error("a VAT figure the summary does not show");
}

namespace {

std::int64_t& Hundredths(VatSummary& summary, VatFigure figure) {
    switch (figure) {
    case VatFigure::InputPlus:
        return summary.inputVatPlus;
    case VatFigure::InputMinus:
        return summary.inputVatMinus;
    case VatFigure::OutputPlus:
        return summary.outputVatPlus;
    case VatFigure::OutputMinus:
        return summary.outputVatMinus;
    }
    throw std::logic_error("a VAT figure the summary does not show");
}

} // namespace

VatSummary VatFigures(const PerKind<TaxTotal>& totals) {
    // Each kind's total at the two decimals its label would show, added where several feed one.
    VatSummary summary = ResetSummary();
    for (const auto& [kind, total] : totals)
        Hundredths(summary, kind->vatFigure) += total.hundredths();
    return summary;
}

VatSummary SummaryOf(const PerKind<ReturnOutcome>& files) {
    PerKind<TaxTotal> totals(files.kinds());
    UrdFigures purchasesUrd, salesUrd;
    for (const auto& [kind, file] : files) {
        totals[*kind] = file.total;
        UrdFigures* urd = kind->urdFigure == UrdFigure::Purchases ? &purchasesUrd
                          : kind->urdFigure == UrdFigure::Sales   ? &salesUrd
                                                                  : nullptr;
        if (urd)
            *urd = {urd->bills + file.urd.bills, urd->basic + file.urd.basic,
                    urd->vat + file.urd.vat};
    }
    VatSummary summary = VatFigures(totals);
    summary.net = VatSummary::Net::WorkedOut;
    summary.purchasesUrd = purchasesUrd;
    summary.salesUrd = salesUrd;
    summary.urdCounted = true;
    return summary;
}

} // namespace quillon
