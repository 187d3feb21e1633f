#pragma once

#include <QString>

namespace quillon {

// The user's own folders. On Windows both lie in the roaming profile, %APPDATA%, as Windows sets
// it for the user's session; elsewhere they are Qt's (XDG) locations.
// Where the settings file's Quillon folder lies: ~/.config ($XDG_CONFIG_HOME) or %APPDATA%.
QString UserConfigFolder();
// Where the month folders go when no program folder is set: ~/.local/share/Quillon/Quillon
// ($XDG_DATA_HOME/Quillon/Quillon) or %APPDATA%\Quillon\Quillon.
QString UserDataFolder();

} // namespace quillon
