#pragma once

#include "returns/ReturnContext.h"
#include "returns/ReturnKind.h"

namespace quillon {

class ErrorRowSpool;
class SourceSpool;
struct FailedElement;
class StreamValidator;
class UploadFile;

// The closing sequence of every upload file: the closing line, the file takes its name, the
// error type becomes the kind's caption, and the rows of the elements that failed their schema (the
// file was checked as it was written) join the error list; a file that fails stays and is reported
// with a critical message that names the path it will have in the month folder. Each row's hint
// names the book entries of its record, the file's records' sources in order; the rows taken from
// the validator before (failed) come first. True when the file is valid.
bool FinishReturn(UploadFile& file, const ReturnKind& kind, ReturnContext& context,
                  const QString& finalPath, StreamValidator& validator, SourceSpool& sources,
                  ErrorRowSpool& failed);

// Moves rows the validator has given of a file into failed, each with its hint, so that a file's
// rows wait on disk until the file is complete and they join the error list.
void TakeFailures(const ReturnKind& kind, const QList<FailedElement>& rows, SourceSpool& sources,
                  ErrorRowSpool& failed);

inline const QString kValidationFailed = QStringLiteral("Validation failed for file ");

} // namespace quillon
