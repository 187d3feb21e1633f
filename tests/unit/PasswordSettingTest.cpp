#include "db/PasswordSetting.h"

#include "support/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using quillon::PasswordSetting;

namespace {

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;

class PasswordSettingTest : public testing::Test {
protected:
    void SetUp() override { QFile::remove(file()); }
    void TearDown() override { QFile::remove(file()); }

    static QString file() { return quillon::PasswordSettingFile(); }
};

} // namespace

TEST_F(PasswordSettingTest, TheFileIsInTheUsersConfigurationFolder) {
    EXPECT_TRUE(
        file().startsWith(QDir::toNativeSeparators(qEnvironmentVariable("XDG_CONFIG_HOME"))));
    EXPECT_TRUE(file().endsWith(QDir::toNativeSeparators("Quillon/Quillon.ini")));
}

TEST_F(PasswordSettingTest, NoFileMeansAsk) {
    EXPECT_EQ(quillon::ReadPasswordSetting().status, PasswordSetting::Missing);
}

TEST_F(PasswordSettingTest, NoKeyMeansAsk) {
    WriteSetting("database/other", "x", kPrivate);
    EXPECT_EQ(quillon::ReadPasswordSetting().status, PasswordSetting::Missing);
}

TEST_F(PasswordSettingTest, PrivateFileGivesThePasswordAsWritten) {
    const QString password = QStringLiteral("Qu;ll}on+ %x=\"1\"");
    WriteSetting("database/password", password, kPrivate);
    const PasswordSetting setting = quillon::ReadPasswordSetting();
    EXPECT_EQ(setting.status, PasswordSetting::Found);
    EXPECT_EQ(setting.password, password);
}

TEST_F(PasswordSettingTest, FileOthersCanReadOrWriteIsRefused) {
    for (QFile::Permissions shared : {kPrivate | QFile::ReadGroup, kPrivate | QFile::ReadOther,
                                      kPrivate | QFile::WriteGroup, kPrivate | QFile::WriteOther}) {
        WriteSetting("database/password", "hunter2-secret", shared);
        const PasswordSetting setting = quillon::ReadPasswordSetting();
        EXPECT_EQ(setting.status, PasswordSetting::Refused);
        EXPECT_TRUE(setting.password.isEmpty());
        EXPECT_TRUE(setting.message.contains("chmod 600 " + file()))
            << setting.message.toStdString();
        EXPECT_FALSE(setting.message.contains("hunter2-secret"));
    }
}

TEST_F(PasswordSettingTest, AnEmptyPasswordIsRefusedWithItsOwnMessage) {
    WriteSetting("database/password", "", kPrivate);
    const PasswordSetting setting = quillon::ReadPasswordSetting();
    EXPECT_EQ(setting.status, PasswordSetting::Refused);
    EXPECT_TRUE(setting.message.contains("is empty")) << setting.message.toStdString();
    EXPECT_TRUE(setting.message.contains(file()));
}
