#include "returns/ReturnKind.h"

#include "returns/CreditNoteFile.h"
#include "returns/DebitNoteFile.h"
#include "returns/PurchaseFile.h"
#include "returns/SalesFile.h"

namespace quillon {

namespace {

const QString kTranCode = QStringLiteral("   <TranCode>I</TranCode>");

// A record's layout: the lines that name the bill and its party, then the amounts every kind
// writes alike, then what follows them.
QList<RecordField> Layout(const QList<RecordField>& naming, const QList<RecordField>& after = {}) {
    static const QList<RecordField> amounts = {
        {"NetVal", true}, {"TaxCh", false}, {"OthCh", false}, {"TotCh", false}};
    return naming + amounts + after;
}

const QList<RecordField> kOriginalInvoice = {{"OrgInvNo", false}, {"OrgInvDate", false}};

const TallyGroupLine kOutOfState{QStringLiteral("Dropped: a party of another state"),
                                 &Reconciliation::outOfState};

} // namespace

const ReturnKind& PurchaseFileKind() {
    static const ReturnKind kind{
        QStringLiteral("Refile_pur"),
        QStringLiteral("   <PurchaseDetails>"),
        QStringLiteral("  </PurchaseDetails> "),
        QString(),
        QStringLiteral("PurchaseInvoiceDetails"),
        QStringLiteral("Purchase Within State"),
        QStringLiteral("eval_pur.xsd"),
        {QStringLiteral("purchase"), QStringLiteral("B No."), QStringLiteral("InvNo"),
         QStringLiteral("InvDate"), QStringLiteral("SelName")},
        true,
        Layout({{"SelTin", false}, {"SelName", true}, {"InvNo", true}, {"InvDate", false}}),
        true,
        VatFigure::InputPlus,
        UrdFigure::Purchases,
        {kOutOfState},
        &GeneratePurchaseFile};
    return kind;
}

const ReturnKind& DebitNoteFileKind() {
    static const ReturnKind kind{
        QStringLiteral("Refile_pur_rtn"),
        QStringLiteral("   <DebitDetails>"),
        QStringLiteral("  </DebitDetails> "),
        kTranCode,
        QStringLiteral("DebitInvoiceDetails"),
        QStringLiteral("Debit Notes Within State"),
        QStringLiteral("eval_dn.xsd"),
        {QStringLiteral("debit_note"), QStringLiteral("DN No."), QStringLiteral("DebitNo"),
         QStringLiteral("DebitDate"), QStringLiteral("SelName")},
        true,
        Layout({{"DebitNo", true}, {"DebitDate", false}, {"SelTin", false}, {"SelName", true}},
               kOriginalInvoice),
        true,
        VatFigure::InputMinus,
        UrdFigure::None,
        {kOutOfState,
         {QStringLiteral("Dropped: not in the stock book"), &Reconciliation::notInStock}},
        &GenerateDebitNoteFile};
    return kind;
}

const ReturnKind& SalesFileKind() {
    static const ReturnKind kind{
        QStringLiteral("Refile_sal"),
        QStringLiteral("   <SaleDetails>"),
        QStringLiteral("   </SaleDetails>"),
        QString(),
        QStringLiteral("SaleInvoiceDetails"),
        QStringLiteral("Sales Within State"),
        QStringLiteral("eval_sal.xsd"),
        {QStringLiteral("sales"), QStringLiteral("Inv No."), QStringLiteral("InvNo"),
         QStringLiteral("InvDate"), QStringLiteral("PurName")},
        false,
        Layout({{"PurTin", false}, {"PurName", true}, {"InvNo", true}, {"InvDate", false}}),
        false,
        VatFigure::OutputPlus,
        UrdFigure::Sales,
        {},
        &GenerateSalesFile};
    return kind;
}

const ReturnKind& CreditNoteFileKind() {
    static const ReturnKind kind{
        QStringLiteral("Refile_sal_returns"),
        QStringLiteral("   <CreditDetails>"),
        QStringLiteral("   </CreditDetails>"),
        kTranCode,
        QStringLiteral("CreditInvoiceDetails"),
        QStringLiteral("Credit Note Within State"),
        QStringLiteral("eval_cn.xsd"),
        {QStringLiteral("credit_note"), QStringLiteral("CN No."), QStringLiteral("CreditNo"),
         QStringLiteral("CreditDate"), QStringLiteral("PurName")},
        false,
        Layout({{"CreditNo", true}, {"CreditDate", false}, {"PurTin", false}, {"PurName", true}},
               kOriginalInvoice),
        true,
        VatFigure::OutputMinus,
        UrdFigure::None,
        {},
        &GenerateCreditNoteFile};
    return kind;
}

const QList<const ReturnKind*>& FileKinds() {
    static const QList<const ReturnKind*> kinds = {&PurchaseFileKind(), &DebitNoteFileKind(),
                                                   &SalesFileKind(), &CreditNoteFileKind()};
    return kinds;
}

QString KindNames(const QString& conjunction) {
    QStringList names;
    for (const ReturnKind* kind : FileKinds())
        names << kind->fileBaseName;
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + conjunction +
                                 QLatin1Char(' ') + last;
}

} // namespace quillon
