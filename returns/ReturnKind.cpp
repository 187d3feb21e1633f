#include "returns/ReturnKind.h"

namespace quillon {

namespace {
const QString kTranCode = QStringLiteral("   <TranCode>I</TranCode>");
}

const ReturnKind& PurchaseFileKind() {
    static const ReturnKind kind{QStringLiteral("Refile_pur"),
                                 QStringLiteral("   <PurchaseDetails>"),
                                 QStringLiteral("  </PurchaseDetails> "),
                                 QString(),
                                 QStringLiteral("PurchaseInvoiceDetails"),
                                 QStringLiteral("Purchase Within State"),
                                 QStringLiteral("eval_pur.xsd"),
                                 QStringLiteral("B No."),
                                 true,
                                 {{"SelTin", false},
                                  {"SelName", true},
                                  {"InvNo", true},
                                  {"InvDate", false},
                                  {"NetVal", true},
                                  {"TaxCh", false},
                                  {"OthCh", false},
                                  {"TotCh", false}}};
    return kind;
}

const ReturnKind& DebitNoteFileKind() {
    static const ReturnKind kind{QStringLiteral("Refile_pur_rtn"),
                                 QStringLiteral("   <DebitDetails>"),
                                 QStringLiteral("  </DebitDetails> "),
                                 kTranCode,
                                 QStringLiteral("DebitInvoiceDetails"),
                                 QStringLiteral("Debit Notes Within State"),
                                 QStringLiteral("eval_dn.xsd"),
                                 QStringLiteral("DN No."),
                                 true,
                                 {{"DebitNo", true},
                                  {"DebitDate", false},
                                  {"SelTin", false},
                                  {"SelName", true},
                                  {"NetVal", true},
                                  {"TaxCh", false},
                                  {"OthCh", false},
                                  {"TotCh", false},
                                  {"OrgInvNo", false},
                                  {"OrgInvDate", false}}};
    return kind;
}

const ReturnKind& SalesFileKind() {
    static const ReturnKind kind{QStringLiteral("Refile_sal"),
                                 QStringLiteral("   <SaleDetails>"),
                                 QStringLiteral("   </SaleDetails>"),
                                 QString(),
                                 QStringLiteral("SaleInvoiceDetails"),
                                 QStringLiteral("Sales Within State"),
                                 QStringLiteral("eval_sal.xsd"),
                                 QStringLiteral("Inv No."),
                                 false,
                                 {{"PurTin", false},
                                  {"PurName", true},
                                  {"InvNo", true},
                                  {"InvDate", false},
                                  {"NetVal", true},
                                  {"TaxCh", false},
                                  {"OthCh", false},
                                  {"TotCh", false}}};
    return kind;
}

const ReturnKind& CreditNoteFileKind() {
    static const ReturnKind kind{QStringLiteral("Refile_sal_returns"),
                                 QStringLiteral("   <CreditDetails>"),
                                 QStringLiteral("   </CreditDetails>"),
                                 kTranCode,
                                 QStringLiteral("CreditInvoiceDetails"),
                                 QStringLiteral("Credit Note Within State"),
                                 QStringLiteral("eval_cn.xsd"),
                                 QStringLiteral("CN No."),
                                 false,
                                 {{"CreditNo", true},
                                  {"CreditDate", false},
                                  {"PurTin", false},
                                  {"PurName", true},
                                  {"NetVal", true},
                                  {"TaxCh", false},
                                  {"OthCh", false},
                                  {"TotCh", false},
                                  {"OrgInvNo", false},
                                  {"OrgInvDate", false}}};
    return kind;
}

} // namespace quillon
