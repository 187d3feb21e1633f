#pragma once

#include "returns/ReturnKind.h"

#include <QList>
#include <QLockFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>

namespace quillon {

// The way a run reaches its month folder. The run holds the month's lock for its whole length, so
// that one run at a time works on a month folder; it writes and validates its files in a staging
// folder beside the month folder, on the same file system, and only when every file is done are
// they put in place together. A run that ends before that leaves the month folder as it was.
class StagedMonth {
public:
    // Takes the lock (a lock left by a dead process is taken over), clears what a killed run left
    // behind, and makes the staging folder. A month folder in use by another run throws, naming the
    // folder and the other run.
    StagedMonth(const QString& programFolder, const QString& monthCode);
    ~StagedMonth();
    StagedMonth(const StagedMonth&) = delete;
    StagedMonth& operator=(const StagedMonth&) = delete;

    const QString& monthFolder() const { return m_monthFolder; }
    const QString& stagingFolder() const { return m_stagingFolder; }

    // Puts the run's files in place: each written file replaces the older one by rename, and the
    // older file of a kind that had nothing this month is removed. A symbolic link in the month
    // folder is replaced or removed itself; what it points at is never touched.
    void commit(const QList<std::pair<const ReturnKind*, bool>>& written);

private:
    QString m_monthCode;
    QString m_programFolder;
    QString m_monthFolder;
    QString m_stagingFolder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QTemporaryDir> m_staging;
};

// The sentence every message of a run that ended early closes with.
QString MonthFolderUnchanged(const QString& monthFolder);

} // namespace quillon
