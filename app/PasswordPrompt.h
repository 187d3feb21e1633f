#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quillon {

class Messages;

// Asks for the database password in a masked dialog; nullopt when the user cancels.
std::optional<QString> AskPassword(QWidget* parent = nullptr);

// The password the window connects with: the configured one; where none is configured, the one
// the user gives when asked once. nullopt when the program must end: the settings file is not
// private (the message says so and how to fix it) or the user cancelled.
std::optional<QString> WindowPassword(
    Messages& messages,
    const std::function<std::optional<QString>()>& ask = [] { return AskPassword(); });

} // namespace quillon
