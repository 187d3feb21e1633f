#include "base/QuillonError.h"

namespace quillon {

QuillonError::QuillonError(ErrorCode code, QString source, QString description)
    : std::runtime_error(description.toStdString()), m_code(code), m_source(std::move(source)),
      m_description(std::move(description)) {}

QuillonError QuillonError::withDescription(QString description) const {
    return QuillonError(m_code, m_source, std::move(description));
}

QString QuillonError::text() const {
    QString text = QStringLiteral("Error %1").arg(number());
    if (!m_source.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_source);
    return text + QStringLiteral(": ") + m_description;
}

QString UnhandledErrorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const QuillonError*>(&error))
        return own->text();
    return QStringLiteral("Error: ") + QString::fromLocal8Bit(error.what());
}

} // namespace quillon
