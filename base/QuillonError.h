#pragma once

#include "base/ErrorCode.h"

#include <QString>
#include <stdexcept>

namespace quillon {

// An error that ends what the program is doing: a failed connection or query, a file that cannot be
// written, a schema or upload file that cannot be loaded. It carries the number and description the
// user is shown; descriptions never hold the database password.
class QuillonError : public std::runtime_error {
public:
    QuillonError(ErrorCode code, QString source, QString description);

    ErrorCode code() const { return m_code; }
    long number() const { return static_cast<long>(m_code); }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

    // The text of the message box that reports the error.
    QString text() const;
    // The same failure with another description (the first one, said more fully).
    QuillonError withDescription(QString description) const;

private:
    ErrorCode m_code;
    QString m_source;
    QString m_description;
};

// The text that reports a failure nothing handled, as the window, its event guard and quillon-cli
// show it: the number and description of a QuillonError, or the library's own words.
QString UnhandledErrorText(const std::exception& error);

} // namespace quillon
