#include "app/PasswordPrompt.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace quillon {

std::optional<QString> AskPassword(QWidget* parent) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PasswordPrompt"));
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setLabelText(QStringLiteral("Password of the database user SYSTEM:"));
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace quillon
