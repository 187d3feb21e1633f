#pragma once

#include <QList>
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace quillon {

// The way a run reaches its month folder. The run holds the month's lock for its whole length, so
// that one run at a time works on a month folder; it writes and validates its files in a staging
// folder beside the month folder, on the same file system, and only when every file is done does
// the staging folder, completed with whatever else the month folder holds, take the month folder's
// place in one step. A run that ends before that, or is killed at any moment, leaves the month
// folder as it was or as the run made it, never a mixture.
class StagedMonth {
public:
    // Takes the lock (a lock left by a process that is gone is taken over, and so is a lock file
    // that is empty, cannot be read as a lock, or is a link), clears what a killed run left behind,
    // and makes the staging folder. A month folder in use by another run throws, naming the folder
    // and the other run.
    StagedMonth(const QString& programFolder, const QString& monthCode);
    ~StagedMonth();
    StagedMonth(const StagedMonth&) = delete;
    StagedMonth& operator=(const StagedMonth&) = delete;

    const QString& monthFolder() const { return m_monthFolder; }
    const QString& stagingFolder() const { return m_stagingFolder; }

    // Puts the run's files in place, each named with whether it was written: the staging folder
    // receives every entry of the month folder that is not one of the run's files (files as hard
    // links, symbolic links as links, never followed), is flushed to the disk, and is swapped with
    // the month folder in one rename; then the old set is removed. The older file of a kind that
    // had nothing this month is thus gone. A month folder that is a link to a folder stays that
    // link. Where one of the names in setAside stands in the month folder as anything but a file
    // (a folder, a link, a device), that is kept under the name with ".set-aside" added (and a
    // number where that is taken) instead of refusing the month.
    void commit(const QList<std::pair<QString, bool>>& written, const QStringList& setAside = {});

    // Called with the name of each step of commit as it is done ("carried", "synced", "swapped",
    // "cleared"), for a caller that watches it.
    std::function<void(const char* step)> onStep;

private:
    void step(const char* name) const;

    QString m_monthCode;
    QString m_programFolder;
    QString m_monthFolder;
    QString m_realMonthFolder; // where the month folder is, a link to it followed
    QString m_stagingFolder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_stagingLeft = false;
};

// The sentence every message of a run that ended early closes with.
QString MonthFolderUnchanged(const QString& monthFolder);

} // namespace quillon
