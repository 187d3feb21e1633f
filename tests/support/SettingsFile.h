#pragma once

#include "db/PasswordSetting.h"

#include <QFile>
#include <QSettings>

// Writes one key of the test process's own Quillon settings file, then gives the file the mode.
inline void WriteSetting(const QString& key, const QString& value, QFile::Permissions permissions) {
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Quillon", "Quillon");
        settings.setValue(key, value);
    }
    QFile::setPermissions(quillon::PasswordSettingFile(), permissions);
}

// The password setting, written afresh.
inline void WritePasswordSetting(const QString& password, QFile::Permissions permissions) {
    QFile::remove(quillon::PasswordSettingFile());
    WriteSetting(QStringLiteral("database/password"), password, permissions);
}
