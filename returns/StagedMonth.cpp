#include "returns/StagedMonth.h"

#include "base/QuillonError.h"
#include "returns/ReturnPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quillon {

namespace fs = std::filesystem;

namespace {

const QString kSource = QStringLiteral("File");

QByteArray Bytes(const QString& path) {
    return QFile::encodeName(path);
}

fs::path PathOf(const QString& path) {
    return fs::path(Bytes(path).toStdString());
}

QString Native(const fs::path& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path.string().c_str()));
}

// The operating system's reason for the call that just failed, as it words it.
QString Reason(int error = errno) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Reason(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message().c_str());
}

[[noreturn]] void FileError(const QString& what, const QString& path, const QString& why,
                            const QString& after = QString()) {
    throw QuillonError(ErrorCode::FileFailed, kSource,
                       QStringLiteral("%1 %2: %3.%4").arg(what, path, why, after));
}

QString Prefix(const QString& monthCode) {
    return QStringLiteral(".quillon-") + monthCode + QLatin1Char('-');
}

// Where the old month folder waits while a file system that cannot swap two folders in one step
// has the new one put in its place by two renames.
QString Previous(const QString& folder, const QString& monthCode) {
    return QDir(folder).filePath(QStringLiteral(".quillon-%1.previous").arg(monthCode));
}

bool Exists(const QString& path, struct stat* info = nullptr) {
    struct stat own {};
    return ::lstat(Bytes(path).constData(), info ? info : &own) == 0;
}

// Flushes a file, or a folder's entries, to the disk, so that what was written and a rename in it
// survive a power cut; false with errno set where that fails.
bool Sync(const QString& path) {
    const int fd = ::open(Bytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// Staging folders of this month left by a run that was killed (the lock says none is running), and
// an old month folder that a killed run set aside: put back where no month folder stands, else
// the leftover of a run that had finished.
void ClearLeftovers(const QString& folder, const QString& monthCode, const QString& monthFolder) {
    const QString previous = Previous(folder, monthCode);
    if (Exists(previous) && !Exists(monthFolder) &&
        ::rename(Bytes(previous).constData(), Bytes(monthFolder).constData()) != 0)
        FileError(QStringLiteral("Cannot put back the month folder that a killed run left as"),
                  QDir::toNativeSeparators(previous), Reason());
    QStringList leftovers = QDir(folder).entryList({Prefix(monthCode) + QLatin1Char('*')},
                                                   QDir::Dirs | QDir::Files | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    if (Exists(previous))
        leftovers << QFileInfo(previous).fileName();
    for (const QString& name : leftovers) {
        const fs::path path = PathOf(QDir(folder).filePath(name));
        std::error_code error;
        fs::remove_all(path, error); // a symbolic link is removed itself, never followed
        if (error)
            FileError(QStringLiteral("Cannot clear what an earlier run left in"), Native(path),
                      Reason(error));
    }
}

// A lock file that no run can be holding: a link or anything else that is not a regular file
// (QLockFile would follow or block on it), or a regular file that cannot be read as a lock and is
// older than the moment a run takes between making its lock and writing it. Such a file is
// removed, never followed; a folder in its place is removed only where empty.
void TakeOverBrokenLock(const QString& lockPath) {
    struct stat info {};
    if (!Exists(lockPath, &info))
        return;
    bool broken = !S_ISREG(info.st_mode);
    if (!broken) {
        qint64 pid = 0;
        QString host, application;
        const QLockFile probe(lockPath);
        broken = !probe.getLockInfo(&pid, &host, &application) &&
                 QFileInfo(lockPath).lastModified().secsTo(QDateTime::currentDateTime()) > 5;
    }
    if (!broken)
        return;
    const int removed = S_ISDIR(info.st_mode) ? ::rmdir(Bytes(lockPath).constData())
                                              : ::unlink(Bytes(lockPath).constData());
    if (removed != 0)
        FileError(QStringLiteral("Cannot take over the lock"), QDir::toNativeSeparators(lockPath),
                  S_ISDIR(info.st_mode) ? QStringLiteral("a folder stands there; move it away")
                                        : Reason(),
                  QStringLiteral(" Nothing was changed."));
}

// Why the lock file cannot be made: the reason of the call that QLockFile does not report.
QString LockReason(const QString& lockPath) {
    const int fd =
        ::open(Bytes(lockPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Reason();
    const bool written = ::write(fd, "0\n", 2) == 2 && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(Bytes(lockPath).constData());
    return written ? QStringLiteral("the lock file cannot be made") : Reason(error);
}

QString LockHolder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("another run");
    return QStringLiteral("%1, process %2 on %3").arg(application).arg(pid).arg(host);
}

// Gives the new month folder what the old one holds besides the month's upload files: a file as a
// hard link (a copy where the file system has none), a symbolic link as the same link, a folder
// with all it holds. Anything else cannot be carried over, and the run says so.
void CarryOver(const QString& from, const QString& to, const QStringList& leave,
               const QString& after) {
    const QStringList entries =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (leave.contains(name))
            continue;
        const QString source = QDir(from).filePath(name), target = QDir(to).filePath(name);
        struct stat info {};
        if (!Exists(source, &info))
            continue;
        const QByteArray s = Bytes(source), t = Bytes(target);
        bool done = true;
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            const fs::path pointsAt = fs::read_symlink(s.constData(), error);
            done = !error && ::symlink(pointsAt.c_str(), t.constData()) == 0;
        } else if (S_ISDIR(info.st_mode)) {
            done = ::mkdir(t.constData(), info.st_mode & 07777) == 0;
            if (done)
                CarryOver(source, target, {}, after);
        } else if (S_ISREG(info.st_mode)) {
            std::error_code error;
            done = ::link(s.constData(), t.constData()) == 0 ||
                   fs::copy_file(s.constData(), t.constData(), error);
        } else {
            FileError(QStringLiteral("Cannot carry over into the new month folder"),
                      QDir::toNativeSeparators(source),
                      QStringLiteral("it is neither a file, a folder nor a link"), after);
        }
        if (!done)
            FileError(QStringLiteral("Cannot carry over into the new month folder"),
                      QDir::toNativeSeparators(source), Reason(), after);
    }
}

} // namespace

QString MonthFolderUnchanged(const QString& monthFolder) {
    return QStringLiteral("The month folder %1 was not changed.").arg(monthFolder);
}

StagedMonth::StagedMonth(const QString& programFolder, const QString& monthCode)
    : m_monthCode(monthCode), m_programFolder(programFolder),
      m_monthFolder(MonthFolder(programFolder, monthCode)), m_realMonthFolder(m_monthFolder) {
    const QString unchanged = QStringLiteral(" Nothing was changed.");
    const QString lockPath = QDir::toNativeSeparators(
        QDir(programFolder).filePath(QStringLiteral(".quillon-%1.lock").arg(monthCode)));
    TakeOverBrokenLock(lockPath);
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Only a lock of a process that is gone is stale, however long a run takes.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            throw QuillonError(
                ErrorCode::MonthInUse, kSource,
                QStringLiteral("The month folder %1 is in use by another run (%2). Wait "
                               "until it has ended. Nothing was changed.")
                    .arg(m_monthFolder, LockHolder(*m_lock)));
        FileError(QStringLiteral("Cannot lock the month folder with"), lockPath,
                  LockReason(lockPath), unchanged);
    }

    // A month folder that is a link to a folder: the new one is made beside the folder it points
    // at, so that the swap is one rename on one file system, and the link stays.
    struct stat info {};
    if (Exists(m_monthFolder, &info) && S_ISLNK(info.st_mode)) {
        const QFileInfo target(m_monthFolder);
        if (!target.isDir())
            FileError(QStringLiteral("Cannot use the month folder"), m_monthFolder,
                      QStringLiteral("it is a link to something that is not a folder"), unchanged);
        m_realMonthFolder = QDir::toNativeSeparators(target.canonicalFilePath());
    } else if (Exists(m_monthFolder, &info) && !S_ISDIR(info.st_mode)) {
        FileError(QStringLiteral("Cannot use the month folder"), m_monthFolder,
                  QStringLiteral("it is not a folder"), unchanged);
    }
    const QString parent = QFileInfo(m_realMonthFolder).absolutePath();
    ClearLeftovers(programFolder, monthCode, m_realMonthFolder);
    if (QFileInfo(parent) != QFileInfo(programFolder))
        ClearLeftovers(parent, monthCode, m_realMonthFolder);

    QByteArray folder = Bytes(QDir(parent).filePath(Prefix(monthCode) + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(folder.data()))
        FileError(QStringLiteral("Cannot make a staging folder in"),
                  QDir::toNativeSeparators(parent), Reason(), unchanged);
    m_stagingFolder = QDir::toNativeSeparators(QFile::decodeName(folder));
    m_stagingLeft = true;
}

StagedMonth::~StagedMonth() {
    if (m_stagingLeft) {
        std::error_code ignored; // what stays is cleared by the next run
        fs::remove_all(PathOf(m_stagingFolder), ignored);
    }
}

void StagedMonth::step(const char* name) const {
    if (onStep)
        onStep(name);
}

void StagedMonth::commit(const QList<std::pair<const ReturnKind*, bool>>& written) {
    const QString unchanged = QLatin1Char(' ') + MonthFolderUnchanged(m_monthFolder);
    bool anyWritten = false;
    QStringList ours;
    for (const ReturnKind* kind : FileKinds())
        ours << ReturnFileName(m_monthCode, *kind);
    for (const auto& [kind, isWritten] : written) {
        anyWritten = anyWritten || isWritten;
        const QString target = QDir(m_realMonthFolder).filePath(ReturnFileName(m_monthCode, *kind));
        struct stat info {};
        if (Exists(target, &info) && S_ISDIR(info.st_mode))
            FileError(QStringLiteral("Cannot replace"),
                      QDir(m_monthFolder).filePath(ReturnFileName(m_monthCode, *kind)),
                      QStringLiteral("it is a folder"), unchanged);
    }
    struct stat old {};
    const bool hadFolder = Exists(m_realMonthFolder, &old);
    if (!anyWritten && !hadFolder)
        return; // nothing to put in place, and no folder is made for nothing

    const QByteArray staging = Bytes(m_stagingFolder), month = Bytes(m_realMonthFolder);
    if (hadFolder)
        CarryOver(m_realMonthFolder, m_stagingFolder, ours, unchanged);
    // The new folder keeps the old one's mode, or the one a new folder gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(staging.constData(), hadFolder ? old.st_mode & 07777 : 0777 & ~mask) != 0)
        FileError(QStringLiteral("Cannot set the mode of"), m_stagingFolder, Reason(), unchanged);
    step("carried");

    // The files and their folder, so that no power cut can put the new folder in place without
    // its files.
    for (const auto& [kind, isWritten] : written) {
        const QString file = QDir(m_stagingFolder).filePath(ReturnFileName(m_monthCode, *kind));
        if (isWritten && !Sync(file))
            FileError(QStringLiteral("Cannot flush to the disk"), file, Reason(), unchanged);
    }
    if (!Sync(m_stagingFolder))
        FileError(QStringLiteral("Cannot flush to the disk"), m_stagingFolder, Reason(), unchanged);
    step("synced");

    const QString parent = QFileInfo(m_realMonthFolder).absolutePath();
    if (!hadFolder) {
        if (::rename(staging.constData(), month.constData()) != 0)
            FileError(QStringLiteral("Cannot make the month folder"), m_monthFolder, Reason(),
                      unchanged);
        m_stagingLeft = false;
    } else if (::renameat2(AT_FDCWD, staging.constData(), AT_FDCWD, month.constData(),
                           RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            FileError(QStringLiteral("Cannot put the new month folder in place of"), m_monthFolder,
                      Reason(), unchanged);
        // A file system that cannot swap: the old folder is set aside under a name that the next
        // run puts back should this one be killed before the new one stands.
        const QByteArray previous = Bytes(Previous(parent, m_monthCode));
        if (::rename(month.constData(), previous.constData()) != 0)
            FileError(QStringLiteral("Cannot set aside the month folder"), m_monthFolder, Reason(),
                      unchanged);
        if (::rename(staging.constData(), month.constData()) != 0) {
            const int error = errno;
            ::rename(previous.constData(), month.constData());
            FileError(QStringLiteral("Cannot put the new month folder in place of"), m_monthFolder,
                      Reason(error), unchanged);
        }
        m_stagingFolder = QDir::toNativeSeparators(QFile::decodeName(previous));
    }
    step("swapped");
    Sync(parent); // the new set is in place: a failure here cannot undo that

    // The old set, now in the staging folder's place; should this fail or the run be killed, the
    // next run clears it.
    if (m_stagingLeft) {
        std::error_code ignored;
        fs::remove_all(PathOf(m_stagingFolder), ignored);
        m_stagingLeft = false;
    }
    step("cleared");
}

} // namespace quillon
