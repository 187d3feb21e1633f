#include "returns/StagedMonth.h"

#include "base/QuillonError.h"
#include "returns/ReturnKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    QString at(const QString& relative) const { return program.filePath(relative); }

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
        month.commit({{&PurchaseFileKind(), true},
                      {&DebitNoteFileKind(), false},
                      {&SalesFileKind(), true},
                      {&CreditNoteFileKind(), false}});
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

TEST_F(StagedMonthTest, AMonthWithNothingMakesNoFolder) {
    StagedMonth month(program.path(), "05");
    month.commit({{&PurchaseFileKind(), false}, {&SalesFileKind(), false}});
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
        month.commit({{&PurchaseFileKind(), true}, {&SalesFileKind(), true}});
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
