#include "returns/ClosingSequence.h"

#include "base/ErrorList.h"
#include "base/Messages.h"
#include "returns/ReturnPaths.h"
#include "returns/SourceSpool.h"
#include "returns/UploadFile.h"
#include "validation/StreamValidator.h"

namespace quillon {

bool FinishReturn(UploadFile& file, const ReturnKind& kind, ReturnContext& context,
                  const QString& finalPath, StreamValidator& validator, SourceSpool& sources) {
    file.close(kind);
    context.errors.setErrorType(kind.sectionCaption);
    const StreamValidator::Outcome outcome = validator.finish();
    for (const FailedElement& row : outcome.rows) {
        const std::optional<RecordSource> source = sources.at(row.record ? row.record->ordinal : 0);
        context.errors.AddErrorRow(row.text, row.record,
                                   ElementHint(kind, row, source ? &*source : nullptr));
    }
    if (!outcome.valid)
        context.messages.critical(kValidationFailed + finalPath);
    return outcome.valid;
}

} // namespace quillon
