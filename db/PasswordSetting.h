#pragma once

#include <QString>

namespace quillon {

// The database password, the program's one setting: key database/password of the user's Quillon
// settings file (Qt's INI settings for organisation and application "Quillon"). There is no
// default.
struct PasswordSetting {
    enum Status {
        Found,   // password holds the configured password
        Missing, // no file or no key: the user must be asked
        Refused, // the file is not private (or cannot be read); message says why and how to fix it
    };
    Status status = Missing;
    QString password;
    QString message;
};

// The full path of the settings file.
QString PasswordSettingFile();

PasswordSetting ReadPasswordSetting();

} // namespace quillon
