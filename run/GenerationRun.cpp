#include "run/GenerationRun.h"

#include "base/ErrorList.h"
#include "base/QuillonError.h"
#include "base/StopSignals.h"
#include "db/DataFileSelection.h"
#include "db/DbSession.h"
#include "returns/CreditNoteFile.h"
#include "returns/DebitNoteFile.h"
#include "returns/MonthCode.h"
#include "returns/PurchaseFile.h"
#include "returns/ReturnPaths.h"
#include "returns/SalesFile.h"
#include "returns/StagedMonth.h"

namespace quillon {

std::optional<QString> RunRefusal(const CompanySelection& company) {
    // Without this data file's record, the TIN marker and the dates belong to another data file.
    if (!company.recordRead)
        return kUnreadableRecordMessage;
    if (!company.tinMarker.isEmpty())
        return kIncorrectTinCanNotProceed;
    return std::nullopt;
}

RunResult GenerateReturns(DbSession& session, const RunRequest& request, ErrorList& errors,
                          Messages& messages, const ShowSummary& show,
                          const RunProgress& progress) {
    StagedMonth month(request.programFolder, MonthCode(request.month));
    RunResult result;
    UrdFigures purchasesUrd, salesUrd;
    try {
        session.ConnectDataFile(request.dataFile);
        if (show) {
            QList<QString VatSummary::*> reset;
            for (const SummaryField& field : SummaryFields())
                if (field.resetAtStart)
                    reset << field.figure;
            show(ResetSummary(), reset);
        }
        errors.clear();

        ReturnContext context{request.month,
                              request.companyTin,
                              request.startYear,
                              request.programFolder,
                              month.stagingFolder(),
                              session,
                              errors,
                              messages};
        context.schemaFolder = request.schemaFolder;
        if (show)
            context.onTotal = [&show](const ReturnKind& kind, const QString& total) {
                VatSummary figures;
                QString VatSummary::*figure =
                    &kind == &PurchaseFileKind()    ? &VatSummary::inputVatPlus
                    : &kind == &DebitNoteFileKind() ? &VatSummary::inputVatMinus
                    : &kind == &SalesFileKind()     ? &VatSummary::outputVatPlus
                                                    : &VatSummary::outputVatMinus;
                figures.*figure = total;
                show(figures, {figure});
            };
        if (progress)
            context.onProgress = [&progress, &request](const ReturnKind& kind, int done, int of) {
                progress(ReturnFileName(MonthCode(request.month), kind), done, of);
            };
        session.BeginSnapshot();
        result.files[0] = GeneratePurchaseFile(context, purchasesUrd);
        result.files[1] = GenerateDebitNoteFile(context);
        result.files[2] = GenerateSalesFile(context, salesUrd);
        result.files[3] = GenerateCreditNoteFile(context);
        session.EndTransaction();
        StopIfAsked(); // the last chance to leave the month folder as it was
    } catch (const QuillonError& error) {
        session.EndTransaction();
        throw error.withDescription(error.description().trimmed() + QLatin1Char('\n') +
                                    MonthFolderUnchanged(month.monthFolder()));
    }
    QList<std::pair<const ReturnKind*, bool>> written;
    for (std::size_t i = 0; i < result.files.size(); ++i)
        written.append({FileKinds()[i], !result.files[i].path.isEmpty()});
    month.commit(written);

    result.summary =
        SummaryOf(result.files[0].totalText, result.files[1].totalText, result.files[2].totalText,
                  result.files[3].totalText, purchasesUrd, salesUrd);
    return result;
}

} // namespace quillon
