#include "db/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

QSettings OpenUserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillon"),
                     QStringLiteral("Quillon"));
}

QString UserSettingsFile() {
    return QDir::toNativeSeparators(OpenUserSettings().fileName());
}

std::optional<QString> SettingsOthersCanChange() {
    const QFileInfo info(UserSettingsFile());
    if (!info.exists() || !(info.permissions() & (QFile::WriteGroup | QFile::WriteOther)))
        return std::nullopt;
    return QStringLiteral("The settings file %1 can be changed by other users, so it is not used. "
                          "Make it private with: chmod 600 %1")
        .arg(UserSettingsFile());
}

} // namespace quillon
