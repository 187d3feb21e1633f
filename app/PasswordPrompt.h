#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillon {

// Asks for the database password in a masked dialog; nullopt when the user cancels.
std::optional<QString> AskPassword(QWidget* parent = nullptr);

} // namespace quillon
