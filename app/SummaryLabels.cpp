/*
 * Pairs figures of VatSummary, held as pointers to members, with the names of the controls that
 * show them, so that code can loop over the figures. The list is built on the first call and
 * shared by reference afterwards. A new figure needs a row here to be reached by such a loop.
 */
#include "app/SummaryLabels.h"

namespace quillon {

const QList<SummaryLabel>& SummaryLabels() {
    static const QList<SummaryLabel> labels = {
        {&VatSummary::inputVatPlus, "lbl_InputVAT_Plus"},
        {&VatSummary::inputVatMinus, "lbl_InputVAT_Minus"},
        {&VatSummary::outputVatPlus, "lbl_OutputVAT_Plus"},
        {&VatSummary::outputVatMinus, "lbl_OutputVAT_Minus"},
        {&VatSummary::netCaption, "lbl_TaxPayableRefundable"},
        {&VatSummary::netAmount, "lbl_TaxAmt"},
        {&VatSummary::purchaseUrdBills, "lbl_Pur_URD_NoOfBills"},
        {&VatSummary::purchaseUrdBasic, "lbl_Pur_URD_Basic_Amt"},
        {&VatSummary::purchaseUrdVat, "lbl_Pur_URD_VAT_Amt"},
        {&VatSummary::salesUrdBills, "lbl_Sal_URD_NoOfBills"},
        {&VatSummary::salesUrdBasic, "lbl_Sal_URD_Basic_Amt"},
        {&VatSummary::salesUrdVat, "lbl_Sal_URD_VAT_Amt"},
    };
    return labels;
}

} // namespace quillon
