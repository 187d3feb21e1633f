#include "base/QuillonError.h"

namespace quillon {

QuillonError::QuillonError(long number, QString source, QString description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(std::move(source)),
      m_description(std::move(description)) {}

QString QuillonError::text() const {
    QString text = QStringLiteral("Error %1").arg(m_number);
    if (!m_source.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_source);
    return text + QStringLiteral(": ") + m_description;
}

} // namespace quillon
