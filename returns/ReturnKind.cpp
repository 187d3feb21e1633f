#include "returns/ReturnKind.h"

namespace quillon {

namespace {
const QString kTranCode = QStringLiteral("   <TranCode>I</TranCode>");
}

const ReturnKind& PurchaseReturn() {
    static const ReturnKind kind{QStringLiteral("Refile_pur"),
                                 QStringLiteral("   <PurchaseDetails>"),
                                 QStringLiteral("  </PurchaseDetails> "),
                                 QString(),
                                 QStringLiteral("PurchaseInvoiceDetails"),
                                 QStringLiteral("Purchase Within State"),
                                 QStringLiteral("eval_pur.xsd"),
                                 QStringLiteral("B No."),
                                 true};
    return kind;
}

const ReturnKind& DebitNoteReturn() {
    static const ReturnKind kind{QStringLiteral("Refile_pur_rtn"),
                                 QStringLiteral("   <DebitDetails>"),
                                 QStringLiteral("  </DebitDetails> "),
                                 kTranCode,
                                 QStringLiteral("DebitInvoiceDetails"),
                                 QStringLiteral("Debit Notes Within State"),
                                 QStringLiteral("eval_dn.xsd"),
                                 QStringLiteral("DN No."),
                                 true};
    return kind;
}

const ReturnKind& SalesReturn() {
    static const ReturnKind kind{QStringLiteral("Refile_sal"),
                                 QStringLiteral("   <SaleDetails>"),
                                 QStringLiteral("   </SaleDetails>"),
                                 QString(),
                                 QStringLiteral("SaleInvoiceDetails"),
                                 QStringLiteral("Sales Within State"),
                                 QStringLiteral("eval_sal.xsd"),
                                 QStringLiteral("Inv No."),
                                 false};
    return kind;
}

const ReturnKind& CreditNoteReturn() {
    static const ReturnKind kind{QStringLiteral("Refile_sal_returns"),
                                 QStringLiteral("   <CreditDetails>"),
                                 QStringLiteral("   </CreditDetails>"),
                                 kTranCode,
                                 QStringLiteral("CreditInvoiceDetails"),
                                 QStringLiteral("Credit Note Within State"),
                                 QStringLiteral("eval_cn.xsd"),
                                 QStringLiteral("CN No."),
                                 false};
    return kind;
}

} // namespace quillon
