#include "run/GenerationRun.h"

#include "base/ErrorList.h"
#include "db/CompanyRecord.h"
#include "db/DbSession.h"
#include "returns/CreditNoteFile.h"
#include "returns/DebitNoteFile.h"
#include "returns/PurchaseFile.h"
#include "returns/SalesFile.h"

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
                          Messages& messages, const std::function<void(const LabelTexts&)>& show) {
    session.ConnectDataFile(request.dataFile);
    if (show)
        show(ResetLabels());
    errors.clear();
    UrdFigures purchasesUrd, salesUrd;

    ReturnContext context{request.month, request.companyTin, request.startYear, request.programFolder,
                          session, errors, messages};
    RunResult result;
    result.files[0] = GeneratePurchaseFile(context, purchasesUrd);
    result.files[1] = GenerateDebitNoteFile(context);
    result.files[2] = GenerateSalesFile(context, salesUrd);
    result.files[3] = GenerateCreditNoteFile(context);

    result.labels = SummaryLabels(result.files[0].totalText, result.files[1].totalText,
                                  result.files[2].totalText, result.files[3].totalText,
                                  purchasesUrd, salesUrd);
    return result;
}

} // namespace quillon
