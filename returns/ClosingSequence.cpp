#include "returns/ClosingSequence.h"

#include "base/ErrorList.h"
#include "base/Messages.h"
#include "returns/ReturnPaths.h"
#include "returns/UploadFile.h"
#include "validation/StreamValidator.h"

namespace quillon {

bool FinishReturn(UploadFile& file, const ReturnKind& kind, ReturnContext& context,
                  const QString& finalPath, StreamValidator& validator,
                  const std::vector<RecordSource>& sources) {
    file.close(kind);
    context.errors.setErrorType(kind.sectionCaption);
    const StreamValidator::Outcome outcome = validator.finish();
    for (const FailedElement& row : outcome.rows) {
        const int ordinal = row.record ? row.record->ordinal : 0;
        const RecordSource* source =
            ordinal > 0 && std::size_t(ordinal) <= sources.size() ? &sources[ordinal - 1] : nullptr;
        context.errors.AddErrorRow(row.text, row.record, ElementHint(kind, row, source));
    }
    if (!outcome.valid)
        context.messages.critical(kValidationFailed + finalPath);
    return outcome.valid;
}

} // namespace quillon
