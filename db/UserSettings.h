#pragma once

#include <QSettings>
#include <QString>
#include <optional>

namespace quillon {

// The user's Quillon settings file: Qt's INI settings for organisation and application "Quillon"
// (~/.config/Quillon/Quillon.ini, or under $XDG_CONFIG_HOME).
QSettings OpenUserSettings();
QString UserSettingsFile();

// Why the settings file may not be trusted, or nullopt: a file that other users can change is not
// the user's own.
std::optional<QString> SettingsOthersCanChange();

} // namespace quillon
