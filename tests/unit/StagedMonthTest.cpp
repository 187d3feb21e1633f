#include "month/StagedMonth.h"

#include "base/QuillonError.h"
#include "returns/ReturnKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace quillon;

namespace {

void Write(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class StagedMonthTest : public testing::Test {
protected:
    // In the platform's form, as messages name it.
    QString at(const QString& relative) const {
        return QDir::toNativeSeparators(program.filePath(relative));
    }

    // Everything in the program folder, hidden entries too, with what each file holds.
    QStringList snapshot() const {
        QStringList entries;
        QDirIterator it(program.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            entries << QDir(program.path()).relativeFilePath(path) + " " +
                           (info.isSymLink() ? "-> " + info.symLinkTarget()
                                             : QString::fromLatin1(Read(path)));
        }
        entries.sort();
        return entries;
    }

    QTemporaryDir program, outside;
};

} // namespace

// Symbolic links, a kill at each step (fork) and Unix modes are the Unix cases; on Windows,
// QFile::link makes shortcuts, which are plain files, and a run is not forked.
#ifndef _WIN32
TEST_F(StagedMonthTest, FilesArePutInPlaceTogetherAndLinksAreNeverFollowed) {
    Write(at("04/Refile_pur04.xml"), "old purchases");
    QFile::setPermissions(at("04/Refile_pur04.xml"), QFile::ReadOwner | QFile::ReadGroup);
    Write(at("04/Refile_sal_returns04.xml"), "old credit notes");
    // Links to files elsewhere, one where a new file goes, one where no file goes this month.
    const QString target = outside.filePath("keep.xml"), target2 = outside.filePath("keep2.xml");
    Write(target, "not ours");
    Write(target2, "not ours either");
    QFile::setPermissions(target, QFile::ReadOwner);
    QFile::setPermissions(target2, QFile::ReadOwner);
    ASSERT_TRUE(QFile::link(target, at("04/Refile_sal04.xml")));
    ASSERT_TRUE(QFile::link(target2, at("04/Refile_pur_rtn04.xml")));

    QString staging;
    {
        StagedMonth month(program.path(), "04");
        staging = month.stagingFolder();
        EXPECT_TRUE(staging.startsWith(program.path())) << "on the same file system";
        Write(QDir(staging).filePath("Refile_pur04.xml"), "new purchases");
        Write(QDir(staging).filePath("Refile_sal04.xml"), "new sales");
        month.commit({{"Refile_pur04.xml", true},
                      {"Refile_pur_rtn04.xml", false},
                      {"Refile_sal04.xml", true},
                      {"Refile_sal_returns04.xml", false}});
    }
    EXPECT_EQ(Read(at("04/Refile_pur04.xml")), "new purchases");
    EXPECT_EQ(Read(at("04/Refile_sal04.xml")), "new sales");
    EXPECT_FALSE(QFileInfo(at("04/Refile_sal04.xml")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(at("04/Refile_pur_rtn04.xml")) ||
                 QFileInfo(at("04/Refile_pur_rtn04.xml")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(at("04/Refile_sal_returns04.xml")));
    for (const QString& kept : {target, target2}) {
        // Owner, group and others: the mode of what a link points at stays as it was.
        EXPECT_EQ(QFile::permissions(kept) & 0x7077, QFile::ReadOwner) << kept.toStdString();
    }
    EXPECT_EQ(Read(target), "not ours");
    EXPECT_EQ(Read(target2), "not ours either");
    EXPECT_FALSE(QFileInfo::exists(staging)) << "the staging folder goes with the run";
    EXPECT_EQ(
        QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"04"}))
        << "no lock and no staging folder stay behind";
}

// A link whose target is gone, in the place of a kind with nothing this month, goes too.
TEST_F(StagedMonthTest, ADanglingLinkOfAKindWithNothingGoes) {
    Write(at("04/Refile_pur04.xml"), "old purchases");
    ASSERT_TRUE(QFile::link(outside.filePath("gone.xml"), at("04/Refile_pur_rtn04.xml")));
    {
        StagedMonth month(program.path(), "04");
        Write(QDir(month.stagingFolder()).filePath("Refile_pur04.xml"), "new purchases");
        month.commit({{"Refile_pur04.xml", true}, {"Refile_pur_rtn04.xml", false}});
    }
    EXPECT_EQ(QDir(at("04")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"Refile_pur04.xml"}));
}
#endif

TEST_F(StagedMonthTest, AMonthWithNothingMakesNoFolder) {
    StagedMonth month(program.path(), "05");
    month.commit({{"Refile_pur04.xml", false}, {"Refile_sal04.xml", false}});
    EXPECT_FALSE(QFileInfo::exists(at("05")));
}

TEST_F(StagedMonthTest, AFolderInTheWayIsRefusedBeforeAnythingChanges) {
    Write(at("04/Refile_pur04.xml"), "old purchases");
    QDir().mkpath(at("04/Refile_sal04.xml"));
    const QStringList before = snapshot();
    try {
        StagedMonth month(program.path(), "04");
        Write(QDir(month.stagingFolder()).filePath("Refile_pur04.xml"), "new");
        Write(QDir(month.stagingFolder()).filePath("Refile_sal04.xml"), "new");
        month.commit({{"Refile_pur04.xml", true}, {"Refile_sal04.xml", true}});
        FAIL() << "no error";
    } catch (const QuillonError& error) {
        EXPECT_TRUE(error.description().contains(at("04/Refile_sal04.xml") + ": it is a folder"))
            << error.text().toStdString();
        EXPECT_TRUE(
            error.description().contains("The month folder " + at("04") + " was not changed."));
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StagedMonthTest, ASecondRunOnTheSameMonthIsRefusedAtOnce) {
    StagedMonth first(program.path(), "04");
    try {
        StagedMonth second(program.path(), "04");
        FAIL() << "no error";
    } catch (const QuillonError& error) {
        const QString text = error.description();
        EXPECT_TRUE(text.contains("The month folder " + at("04") + " is in use by another run"))
            << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())));
        EXPECT_TRUE(text.contains("Nothing was changed."));
    }
    StagedMonth otherMonth(program.path(), "05"); // each month folder has a lock of its own
}

#ifndef _WIN32
TEST_F(StagedMonthTest, TheLockOfADeadProcessIsTakenOver) {
    const QString lockPath = at(".quillon-04.lock");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockPath);
        _exit(lock.tryLock(0) ? 0 : 1); // dies holding it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    EXPECT_NO_THROW(StagedMonth(program.path(), "04"));
}

TEST_F(StagedMonthTest, WhatAKilledRunLeftIsCleared) {
    Write(at(".quillon-04-a1b2c3/Refile_pur04.xml"), "half");
    Write(outside.filePath("elsewhere/data.txt"), "not ours");
    ASSERT_TRUE(QFile::link(outside.filePath("elsewhere"), at(".quillon-04-link")));
    Write(at(".quillon-05-d4e5f6/Refile_pur05.xml"), "another month's run");
    {
        StagedMonth month(program.path(), "04");
        EXPECT_FALSE(QFileInfo::exists(at(".quillon-04-a1b2c3")));
        EXPECT_FALSE(QFileInfo(at(".quillon-04-link")).isSymLink());
    }
    EXPECT_EQ(Read(outside.filePath("elsewhere/data.txt")), "not ours") << "a link is not followed";
    EXPECT_EQ(Read(at(".quillon-05-d4e5f6/Refile_pur05.xml")), "another month's run");
}
#endif

// Where a file system cannot swap two folders in one step (Windows), the new month folder is put
// in place by two renames: a run killed between them leaves the old folder set aside, one killed
// after them leaves it beside the new one. The next run puts back the first and clears the second.
TEST_F(StagedMonthTest, AnInterruptedTwoRenameSwapIsMendedByTheNextRun) {
    const std::pair<const char*, bool> cases[] = {{"set aside only", false},
                                                  {"beside the new folder", true}};
    for (const auto& [state, newStands] : cases) {
        QTemporaryDir folder;
        Write(folder.filePath(".quillon-04.previous/Refile_pur04.xml"), "old");
        if (newStands)
            Write(folder.filePath("04/Refile_pur04.xml"), "new");
        { StagedMonth next(folder.path(), "04"); }
        EXPECT_EQ(Read(folder.filePath("04/Refile_pur04.xml")), newStands ? "new" : "old") << state;
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"04"})
            << state;
    }
}

#ifndef _WIN32

namespace {

// April's old set beside what is not the program's: a note, a folder with a file, a link.
void OldMonth(const QString& month, const QString& outsideFile) {
    for (const ReturnKind* kind : FileKinds())
        Write(month + "/" + kind->fileBaseName + "04.xml", "old " + kind->fileBaseName.toLatin1());
    Write(month + "/notes.txt", "the accountant's");
    Write(month + "/receipts/april.pdf", "a receipt");
    Write(outsideFile, "linked");
    QFile::link(outsideFile, month + "/linked.txt");
}

// What a month folder holds, as "name content" lines; "old" or "new" where the four upload files
// are all of one set, with the others listed as they are.
std::string MonthState(const QString& month) {
    QStringList sets, others;
    for (const ReturnKind* kind : FileKinds()) {
        const QByteArray content = Read(month + "/" + kind->fileBaseName + "04.xml");
        sets << QString::fromLatin1(content.left(content.indexOf(' ')));
    }
    sets.removeDuplicates();
    QDirIterator it(month, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains("Refile_"))
            others << QDir(month).relativeFilePath(path) + "=" +
                          (QFileInfo(path).isSymLink() ? "link" : QString::fromLatin1(Read(path)));
    }
    others.sort();
    return (sets.join('+') + " | " + others.join(", ")).toStdString();
}

const char* const kOthers =
    " | linked.txt=link, notes.txt=the accountant's, receipts/april.pdf=a receipt, "
    "receipts=<missing>";

} // namespace

// The run is killed at each step of putting its files in place: the month folder holds the old
// complete set or the new one, never a mixture, with what is not the program's kept; the next run
// clears what the killed one left.
TEST_F(StagedMonthTest, AKillAtAnyStepLeavesTheOldSetOrTheNew) {
    for (const char* step : {"carried", "synced", "swapped", "cleared"}) {
        QTemporaryDir folder;
        const QString month = folder.filePath("04");
        OldMonth(month, outside.filePath("linked.txt"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StagedMonth staged(folder.path(), "04");
            QList<std::pair<QString, bool>> written;
            for (const ReturnKind* kind : FileKinds()) {
                Write(staged.stagingFolder() + "/" + kind->fileBaseName + "04.xml",
                      "new " + kind->fileBaseName.toLatin1());
                written.append({kind->fileBaseName + "04.xml", true});
            }
            staged.onStep = [step](const char* done) {
                if (std::strcmp(done, step) == 0)
                    _exit(0); // killed right after this step
            };
            staged.commit(written);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WEXITSTATUS(status), 0) << step;
        const bool swapped = std::strcmp(step, "carried") != 0 && std::strcmp(step, "synced") != 0;
        EXPECT_EQ(MonthState(month), std::string(swapped ? "new" : "old") + kOthers) << step;
        {
            StagedMonth next(folder.path(), "04");
            EXPECT_EQ(
                QDir(folder.path()).entryList({".quillon-04-*"}, QDir::AllEntries | QDir::Hidden),
                QStringList{QFileInfo(next.stagingFolder()).fileName()})
                << step << ": only the next run's own staging folder";
        }
        EXPECT_EQ(MonthState(month), std::string(swapped ? "new" : "old") + kOthers) << step;
        EXPECT_EQ(Read(outside.filePath("linked.txt")), "linked");
    }
}

// A month folder that is a link to a folder elsewhere stays that link; the new set is where it
// points, and the folder's mode is kept.
TEST_F(StagedMonthTest, AMonthFolderThatIsALinkStaysALink) {
    const QString real = outside.filePath("returns/04");
    OldMonth(real, outside.filePath("linked.txt"));
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup);
    ASSERT_TRUE(QFile::link(real, at("04")));
    {
        StagedMonth staged(program.path(), "04");
        QList<std::pair<QString, bool>> written;
        for (const ReturnKind* kind : FileKinds()) {
            const bool any = kind != &DebitNoteFileKind();
            if (any)
                Write(staged.stagingFolder() + "/" + kind->fileBaseName + "04.xml",
                      "new " + kind->fileBaseName.toLatin1());
            written.append({kind->fileBaseName + "04.xml", any});
        }
        staged.commit(written);
    }
    EXPECT_TRUE(QFileInfo(at("04")).isSymLink());
    EXPECT_EQ(QFileInfo(at("04")).symLinkTarget(), real);
    EXPECT_EQ(Read(real + "/Refile_pur04.xml"), "new Refile_pur");
    EXPECT_FALSE(QFileInfo::exists(real + "/Refile_pur_rtn04.xml")) << "the empty kind's old file";
    EXPECT_EQ(QFile::permissions(real) & 0x0077, QFile::ReadGroup | QFile::ExeGroup);
    EXPECT_EQ(QDir(outside.filePath("returns"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"04"});
}
#endif

// A lock file that no run holds is taken over; what it pointed at is never touched.
TEST_F(StagedMonthTest, ABrokenLockFileIsTakenOver) {
    const QString lockPath = at(".quillon-04.lock");
    const std::pair<const char*, std::function<void()>> broken[] = {
        {"empty", [&] { Write(lockPath, ""); }},
        {"garbage", [&] { Write(lockPath, "\x01\x02 not a lock\n"); }},
        {"an empty folder", [&] { QDir().mkdir(lockPath); }},
#ifndef _WIN32
        {"a link",
         [&] {
             Write(outside.filePath("precious"), "keep");
             QFile::link(outside.filePath("precious"), lockPath);
         }},
#endif
    };
    for (const auto& [what, make] : broken) {
        make();
        const QDateTime long_ago = QDateTime::currentDateTime().addSecs(-60);
        if (!QFileInfo(lockPath).isSymLink()) {
            QFile touched(lockPath);
            touched.open(QIODevice::ReadOnly);
            touched.setFileTime(long_ago, QFileDevice::FileModificationTime);
        }
        EXPECT_NO_THROW(StagedMonth(program.path(), "04")) << what;
        EXPECT_FALSE(QFileInfo::exists(lockPath) || QFileInfo(lockPath).isSymLink()) << what;
    }
#ifndef _WIN32
    EXPECT_EQ(Read(outside.filePath("precious")), "keep");
#endif
}
