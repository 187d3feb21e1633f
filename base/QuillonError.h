#pragma once

#include <QString>

#include <stdexcept>

namespace quillon {

// An error that ends what the program is doing: a failed connection or query, a file that cannot be
// written, a schema or upload file that cannot be loaded. It carries the number and description the
// user is shown; descriptions never hold the database password.
class QuillonError : public std::runtime_error {
public:
    QuillonError(long number, QString source, QString description);

    long number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

    // The text of the message box that reports the error.
    QString text() const;

private:
    long m_number;
    QString m_source;
    QString m_description;
};

} // namespace quillon
