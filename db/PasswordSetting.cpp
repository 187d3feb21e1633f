#include "db/PasswordSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quillon {

namespace {

const QString kKey = QStringLiteral("database/password");

QSettings OpenSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillon"),
                     QStringLiteral("Quillon"));
}

} // namespace

QString PasswordSettingFile() {
    return QDir::toNativeSeparators(OpenSettings().fileName());
}

PasswordSetting ReadPasswordSetting() {
    const QString file = PasswordSettingFile();
    const QFileInfo info(file);
    if (!info.exists())
        return {};

    // A password that other users can read is no secret: refuse it rather than use it.
    constexpr QFile::Permissions shared = QFile::ReadGroup | QFile::ReadOther;
    if (info.permissions() & shared)
        return {PasswordSetting::Refused, {},
                QStringLiteral("The settings file %1 can be read by other users, so the database "
                               "password in it is not used. Make it private with: chmod 600 %1")
                    .arg(file)};

    QSettings settings = OpenSettings();
    if (settings.status() != QSettings::NoError)
        return {PasswordSetting::Refused, {},
                QStringLiteral("The settings file %1 cannot be read. Check that it belongs to you "
                               "and is a valid settings file.")
                    .arg(file)};
    if (!settings.contains(kKey))
        return {};
    return {PasswordSetting::Found, settings.value(kKey).toString(), {}};
}

} // namespace quillon
