#include "month/ProgramFolder.h"

#include "returns/ReturnPaths.h"
#include "support/SettingsFile.h"
#include "support/UserFolderVariables.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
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

// An installed program makes its folder where people look for their files: Quillon in the
// desktop's documents folder (on Windows, where the installer put the XSD folder).
TEST_F(ProgramFolderTest, AnInstalledProgramMakesItsFolderOnFirstUse) {
    const ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
#ifdef _WIN32
    const QString made = data.filePath("Quillon/Quillon");
    EXPECT_EQ(choice.source, ProgramFolderChoice::UserData);
#else
    const QString made =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Quillon";
    EXPECT_NE(made, QDir::homePath() + "/Documents/Quillon") << "the test's own documents folder";
    EXPECT_EQ(choice.source, ProgramFolderChoice::Documents);
    EXPECT_FALSE(QFileInfo::exists(data.filePath("Quillon"))) << "nothing in the data folder";
#endif
    EXPECT_EQ(choice.folder, native(made));
    EXPECT_TRUE(QFileInfo(made + "/XSD").isDir());
    EXPECT_EQ(quillon::MissingSchemas(choice.folder),
              QStringList({"eval_pur.xsd", "eval_dn.xsd", "eval_sal.xsd", "eval_cn.xsd"}));
    EXPECT_TRUE(QDir(executable.path()).isEmpty()) << "the executable's folder is left alone";
    QDir(made).removeRecursively();
}

// The folder an earlier version made in the user's data folder keeps being used, files and all.
TEST_F(ProgramFolderTest, AnEarlierVersionsFolderIsKept) {
    ASSERT_TRUE(QDir().mkpath(data.filePath("Quillon/Quillon/XSD")));
    const ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
    EXPECT_EQ(choice.source, ProgramFolderChoice::UserData);
    EXPECT_EQ(choice.folder, native(data.filePath("Quillon/Quillon")));
    EXPECT_FALSE(QFileInfo::exists(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Quillon"));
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

// A program folder written in the settings file as a user types it, backslashes and all (a Windows
// path), is the folder it names; one written as Qt writes it, quoted or with its backslashes
// doubled, is read as Qt reads it.
TEST_F(ProgramFolderTest, AProgramFolderIsReadAsTyped) {
#ifdef _WIN32
    const QString folder = native(chosen.path());
#else
    const QString folder = chosen.filePath(QStringLiteral("shop\\one")); // a backslash in a name
#endif
    ASSERT_TRUE(QDir().mkpath(folder));
    QString escaped = folder;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    const struct {
        const char* what;
        QString line;
    } cases[] = {
        {"as typed", "programFolder=" + folder},
        {"in quotes, as Qt writes one", "programFolder=\"" + escaped + "\""},
        {"its backslashes doubled", "programFolder=" + escaped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(quillon::PasswordSettingFile());
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[paths]\n" + c.line + "\n").toUtf8());
        file.close();
        ASSERT_TRUE(SetFileAccess(file.fileName(), QFile::ReadOwner | QFile::WriteOwner));
        const ProgramFolderChoice choice = ChooseProgramFolder(executable.path());
        EXPECT_EQ(choice.source, ProgramFolderChoice::Setting) << choice.problem.toStdString();
        EXPECT_EQ(choice.folder, native(folder));
    }
}

// The schemas are the program folder's where its XSD holds any, else those of the first folder for
// all users that holds any (quillon/XSD under the XDG data folders), else the program folder's.
// The XDG data folders are the Unix case; on Windows Qt's are the profile's and ProgramData.
#ifndef _WIN32
TEST_F(ProgramFolderTest, TheSchemaFoldersInTheirOrder) {
    QTemporaryDir first, second;
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", (first.path() + ":" + second.path()).toLocal8Bit());
    const auto put = [](const QString& folder) {
        QDir().mkpath(folder);
        QFile file(folder + "/eval_sal.xsd");
        return file.open(QIODevice::WriteOnly);
    };
    const QString own = chosen.filePath("XSD");
    EXPECT_EQ(quillon::SchemasFolder(chosen.path()), native(own)) << "none anywhere";
    ASSERT_TRUE(put(second.filePath("quillon/XSD")));
    EXPECT_EQ(quillon::SchemasFolder(chosen.path()), native(second.filePath("quillon/XSD")));
    EXPECT_EQ(quillon::MissingSchemas(chosen.path()),
              QStringList({"eval_pur.xsd", "eval_dn.xsd", "eval_cn.xsd"}));
    ASSERT_TRUE(put(first.filePath("quillon/XSD")));
    EXPECT_EQ(quillon::SchemasFolder(chosen.path()), native(first.filePath("quillon/XSD")));
    ASSERT_TRUE(put(own));
    EXPECT_EQ(quillon::SchemasFolder(chosen.path()), native(own)) << "the program folder's first";
    qputenv("XDG_DATA_DIRS", dirs);
}
#endif
