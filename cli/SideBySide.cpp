#include "cli/SideBySide.h"

#include "base/ParentBound.h"
#include "base/QuillonError.h"
#include "base/SpoolFile.h"
#include "base/StopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <vector>

namespace quillon {

void RunSideBySide(const QString& program, int count, int width,
                   const std::function<std::optional<QStringList>(int index)>& arguments,
                   const std::function<void(int index, const ProgramEnd*)>& ended) {
    struct Entry {
        std::unique_ptr<QProcess, void (*)(QProcess*)> process{nullptr, nullptr};
        // What it prints waits in a file until its turn, so that the reports of the runs that end
        // before their turn are not all held at once.
        std::unique_ptr<SpoolFile> out;
        std::optional<ProgramEnd> end;
        bool started = false;
    };
    std::vector<Entry> entries(static_cast<std::size_t>(count));
    ChildJob job; // the children end with this process, however it ends
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kParentVariable),
                       QString::number(QCoreApplication::applicationPid()));
    QEventLoop loop;
    int next = 0;   // the next entry to ask for its arguments
    int handed = 0; // the entries handed on
    int running = 0;
    bool stopping = false;
    std::optional<QuillonError> failure; // a report's file that could not be made

    const auto handOn = [&] {
        for (; handed < next; ++handed) {
            Entry& entry = entries[std::size_t(handed)];
            if (!entry.started) {
                ended(handed, nullptr);
                continue;
            }
            if (!entry.end)
                break;
            if (entry.out->seek(0))
                entry.end->out = entry.out->readAll();
            ended(handed, &*entry.end);
            entry.process.reset();
            entry.out.reset();
            entry.end.reset();
        }
    };
    std::function<void()> startMore;
    // A process has ended (or never started): its end is kept, those ready are handed on, and the
    // next ones start.
    const auto endOf = [&](int index, ProgramEnd end) {
        entries[std::size_t(index)].end = std::move(end);
        --running;
        startMore();
        handOn();
        if (running == 0)
            loop.quit();
    };
    startMore = [&] {
        for (; !stopping && running < width && next < count; ++next) {
            const std::optional<QStringList> run = arguments(next);
            if (!run)
                continue;
            Entry& entry = entries[std::size_t(next)];
            try {
                entry.out = std::make_unique<SpoolFile>(QStringLiteral("the report of a run"));
            } catch (const QuillonError& error) {
                failure = error;
                stopping = true;
                break;
            }
            entry.started = true;
            // Deleted later: the process is let go of while it still emits its finished signal.
            entry.process = {new QProcess, [](QProcess* process) { process->deleteLater(); }};
            QProcess* process = entry.process.get();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setProcessEnvironment(environment);
            const int index = next;
            // What it prints goes to its file as it comes: a file without a name, which nothing
            // outlives.
            const auto keep = [&, process, index] {
                SpoolFile& out = *entries[std::size_t(index)].out;
                const QByteArray printed = process->readAllStandardOutput();
                if (!failure && out.write(printed) != printed.size()) {
                    try {
                        out.failed();
                    } catch (const QuillonError& error) {
                        failure = error;
                        stopping = true;
                    }
                }
            };
            QObject::connect(process, &QProcess::readyReadStandardOutput, &loop, keep);
            QObject::connect(process, &QProcess::started, &loop,
                             [&job, process] { job.add(process->processId()); });
            QObject::connect(process, &QProcess::finished, &loop,
                             [&, index, keep](int code, QProcess::ExitStatus status) {
                                 keep();
                                 endOf(index, {status == QProcess::NormalExit ? code : -1, {}});
                             });
            // Queued: a start that fails may say so inside start(), while this loop is starting.
            QObject::connect(
                process, &QProcess::errorOccurred, &loop,
                [&, index](QProcess::ProcessError error) {
                    if (error == QProcess::FailedToStart) // a crash ends in finished too
                        endOf(index, {-1, {}});
                },
                Qt::QueuedConnection);
            ++running;
            process->start(program, *run);
        }
    };

    startMore();
    handOn();
    if (running == 0) {
        if (failure)
            throw *failure;
        return;
    }
    // A stop asked by a signal reaches the runs that are under way; they end as a stopped run does.
    // A second ends them at once.
    QTimer watch;
    bool killed = false;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        const bool first = !stopping && StopSignal();
        const bool second = !killed && SecondStopAsked();
        if (!first && !second)
            return;
        stopping = true;
        killed = killed || second;
        for (Entry& entry : entries)
            if (entry.process && entry.process->state() != QProcess::NotRunning) {
                if (second)
                    entry.process->kill();
                else
                    entry.process->terminate();
            }
    });
    watch.start(100);
    loop.exec();
    entries.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (failure)
        throw *failure;
}

} // namespace quillon
