#include "returns/StagedMonth.h"

#include "base/QuillonError.h"
#include "returns/ReturnPaths.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace quillon {

namespace fs = std::filesystem;

namespace {

const QString kSource = QStringLiteral("File");

fs::path PathOf(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString Native(const fs::path& path) {
    return QDir::toNativeSeparators(QFile::decodeName(path.string().c_str()));
}

// The operating system's reason, as it words it ("No space left on device").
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

// Staging folders of this month left by a run that was killed: the lock says none is running.
void ClearLeftovers(const QString& programFolder, const QString& monthCode) {
    const QStringList leftovers = QDir(programFolder)
                                      .entryList({Prefix(monthCode) + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::Files | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : leftovers) {
        const fs::path path = PathOf(QDir(programFolder).filePath(name));
        std::error_code error;
        fs::remove_all(path, error); // a symbolic link is removed itself, never followed
        if (error)
            FileError(QStringLiteral("Cannot clear what an earlier run left in"), Native(path),
                      Reason(error));
    }
}

QString LockHolder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("another run");
    return QStringLiteral("%1, process %2 on %3").arg(application).arg(pid).arg(host);
}

} // namespace

QString MonthFolderUnchanged(const QString& monthFolder) {
    return QStringLiteral("The month folder %1 was not changed.").arg(monthFolder);
}

StagedMonth::StagedMonth(const QString& programFolder, const QString& monthCode)
    : m_monthCode(monthCode), m_programFolder(programFolder),
      m_monthFolder(MonthFolder(programFolder, monthCode)) {
    const QString lockPath = QDir::toNativeSeparators(
        QDir(programFolder).filePath(QStringLiteral(".quillon-%1.lock").arg(monthCode)));
    m_lock = std::make_unique<QLockFile>(lockPath);
    m_lock->setStaleLockTime(
        0); // only a lock of a process that is gone is stale, however long a run takes
    if (!m_lock->tryLock(0)) {
        switch (m_lock->error()) {
        case QLockFile::LockFailedError:
            throw QuillonError(
                ErrorCode::MonthInUse, kSource,
                QStringLiteral("The month folder %1 is in use by another run (%2). Wait "
                               "until it has ended. Nothing was changed.")
                    .arg(m_monthFolder, LockHolder(*m_lock)));
        case QLockFile::PermissionError:
            FileError(QStringLiteral("Cannot lock the month folder with"), lockPath,
                      Reason(std::make_error_code(std::errc::permission_denied)),
                      QStringLiteral(" Nothing was changed."));
        default:
            FileError(QStringLiteral("Cannot lock the month folder with"), lockPath,
                      QStringLiteral("the lock file cannot be made"),
                      QStringLiteral(" Nothing was changed."));
        }
    }
    ClearLeftovers(programFolder, monthCode);
    m_staging = std::make_unique<QTemporaryDir>(
        QDir(programFolder).filePath(Prefix(monthCode) + QStringLiteral("XXXXXX")));
    if (!m_staging->isValid())
        FileError(QStringLiteral("Cannot make a staging folder in"),
                  QDir::toNativeSeparators(programFolder), m_staging->errorString(),
                  QStringLiteral(" Nothing was changed."));
    m_stagingFolder = QDir::toNativeSeparators(m_staging->path());
}

StagedMonth::~StagedMonth() = default;

void StagedMonth::commit(const QList<std::pair<const ReturnKind*, bool>>& written) {
    const fs::path month = PathOf(m_monthFolder);
    bool anyWritten = false;
    for (const auto& [kind, isWritten] : written) {
        anyWritten = anyWritten || isWritten;
        const fs::path target = month / PathOf(ReturnFileName(m_monthCode, *kind));
        std::error_code error;
        if (fs::is_directory(fs::symlink_status(target, error)))
            FileError(QStringLiteral("Cannot replace"), Native(target),
                      QStringLiteral("it is a folder"),
                      QLatin1Char(' ') + MonthFolderUnchanged(m_monthFolder));
    }
    if (anyWritten) {
        std::error_code error;
        fs::create_directories(month, error);
        if (error)
            FileError(QStringLiteral("Cannot make the month folder"), m_monthFolder, Reason(error),
                      QLatin1Char(' ') + MonthFolderUnchanged(m_monthFolder));
    }

    QStringList done;
    for (const auto& [kind, isWritten] : written) {
        const QString name = ReturnFileName(m_monthCode, *kind);
        const fs::path target = month / PathOf(name);
        std::error_code error;
        if (isWritten) {
            fs::rename(PathOf(m_stagingFolder) / PathOf(name), target, error);
        } else if (fs::exists(fs::symlink_status(target, error))) {
            fs::remove(target, error);
        } else {
            continue;
        }
        if (error)
            FileError(isWritten ? QStringLiteral("Cannot put in place")
                                : QStringLiteral("Cannot remove"),
                      Native(target), Reason(error),
                      done.isEmpty() ? QLatin1Char(' ') + MonthFolderUnchanged(m_monthFolder)
                                     : QStringLiteral(" Already done: ") +
                                           done.join(QStringLiteral(", ")) + QLatin1Char('.'));
        done
            << (isWritten ? QStringLiteral("%1 replaced") : QStringLiteral("%1 removed")).arg(name);
    }
}

} // namespace quillon
