#pragma once

#include <QString>

namespace quillon {

// The user's own folders. On Windows both lie in the roaming profile, %APPDATA%, as Windows sets
// it for the user's session; elsewhere they are Qt's (XDG) locations.
// Where the settings file's Quillon folder lies: ~/.config ($XDG_CONFIG_HOME) or %APPDATA%.
QString UserConfigFolder();
// The program folder of earlier versions of an installed program: ~/.local/share/Quillon/Quillon
// ($XDG_DATA_HOME/Quillon/Quillon) or %APPDATA%\Quillon\Quillon.
QString UserDataFolder();
// The program folder an installed program makes on first use, where people look for their files:
// Quillon in the documents folder of the desktop's user folders (~/Documents/Quillon); on Windows
// the same folder as UserDataFolder, where the installer puts the XSD folder.
QString NewProgramFolder();

} // namespace quillon
