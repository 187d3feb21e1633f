#include "base/SpoolFile.h"

#include "base/QuillonError.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

SpoolFile::SpoolFile(QString keeps)
    : QTemporaryFile(QDir::temp().filePath(QStringLiteral("quillon-XXXXXX"))),
      m_keeps(std::move(keeps)) {
    if (!open())
        failed();
}

void SpoolFile::failed() const {
    // A file that could not be made has no name yet: its folder is named instead.
    const QString message =
        fileName().isEmpty()
            ? QStringLiteral("No temporary file to keep %2 can be made in %1: %3")
                  .arg(QDir::toNativeSeparators(QFileInfo(fileTemplate()).absolutePath()))
            : QStringLiteral("The temporary file %1 that keeps %2 cannot be used: %3")
                  .arg(QDir::toNativeSeparators(fileName()));
    throw QuillonError(ErrorCode::FileFailed, QStringLiteral("Write"),
                       message.arg(m_keeps, errorString()));
}

} // namespace quillon
