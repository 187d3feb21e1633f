#include "month/ProgramFolder.h"

#include "returns/ReturnPaths.h"
#include "support/SettingsFile.h"
#include "support/UserFolderVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using quillon::ChooseProgramFolder;
using quillon::ProgramFolderChoice;

namespace {

// An executable's folder, a user data folder of each test's own, and no settings file.
class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
        qputenv(kDataHomeVariable, data.path().toLocal8Bit());
        QFile::remove(quillon::PasswordSettingFile());
    }
    void TearDown() override { QFile::remove(quillon::PasswordSettingFile()); }

    QString native(const QString& path) const { return QDir::toNativeSeparators(path); }

    QTemporaryDir executable, data, chosen;
};

} // namespace

TEST_F(ProgramFolderTest, ABuildOrCopiedFolderHoldingXsdStaysTheProgramFolder) {
    ASSERT_TRUE(QDir(executable.path()).mkdir("XSD"));
    const ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
    EXPECT_EQ(choice.source, ProgramFolderChoice::Executable);
    EXPECT_EQ(choice.folder, native(executable.path()));
    EXPECT_FALSE(QFileInfo::exists(data.filePath("Quillon"))) << "nothing made elsewhere";
}

TEST_F(ProgramFolderTest, AnInstalledProgramUsesTheUsersDataFolderMadeOnFirstUse) {
    const ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
    EXPECT_EQ(choice.source, ProgramFolderChoice::UserData);
    EXPECT_EQ(choice.folder, native(data.filePath("Quillon/Quillon")));
    EXPECT_TRUE(QFileInfo(data.filePath("Quillon/Quillon/XSD")).isDir());
    EXPECT_EQ(quillon::MissingSchemas(choice.folder),
              QStringList({"eval_pur.xsd", "eval_dn.xsd", "eval_sal.xsd", "eval_cn.xsd"}));
    EXPECT_TRUE(QDir(executable.path()).isEmpty()) << "the executable's folder is left alone";
}

// The setting overrides both, where it names a folder that exists and the file is the user's own.
TEST_F(ProgramFolderTest, TheSettingOverridesBoth) {
    ASSERT_TRUE(QDir(executable.path()).mkdir("XSD"));
    WriteSetting(quillon::kProgramFolderKey, chosen.path(), QFile::ReadOwner | QFile::WriteOwner);
    ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
    EXPECT_EQ(choice.source, ProgramFolderChoice::Setting);
    EXPECT_EQ(choice.folder, native(chosen.path()));

    WriteSetting(quillon::kProgramFolderKey, chosen.filePath("missing"),
                 QFile::ReadOwner | QFile::WriteOwner);
    choice = ChooseProgramFolder(executable.path());
    EXPECT_TRUE(choice.folder.isEmpty());
    EXPECT_TRUE(choice.problem.contains(chosen.filePath("missing") + ", set as " +
                                        quillon::kProgramFolderKey))
        << choice.problem.toStdString();

    if (!WriteSetting(quillon::kProgramFolderKey, chosen.path(),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther))
        GTEST_SKIP() << kNoSharedFile;
    choice = ChooseProgramFolder(executable.path());
    EXPECT_TRUE(choice.folder.isEmpty());
    EXPECT_TRUE(choice.problem.contains("changed by other users")) << choice.problem.toStdString();
}
