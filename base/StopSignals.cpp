#include "base/StopSignals.h"

#include "base/QuillonError.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace quillon {

namespace {

std::atomic<int> g_signal{0};
std::atomic<bool> g_requested{false};
std::atomic<bool> g_noteSecond{false};
std::atomic<bool> g_second{false};
std::atomic<bool> g_held{false};

extern "C" void NoteStop(int signal) {
    int none = 0;
    if (g_signal.compare_exchange_strong(none, signal))
        return;
    if (!g_noteSecond.load())
        _exit(128 + signal);
    g_second.store(true);
}

const char* SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

} // namespace

void InstallStopSignals() {
#ifdef _WIN32
    std::signal(SIGINT, NoteStop);
    std::signal(SIGTERM, NoteStop);
#else
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a query under way goes on; the run stops after it
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int StopSignal() {
    return g_signal.load();
}

void NoteSecondStop() {
    g_noteSecond.store(true);
}

bool SecondStopAsked() {
    return g_second.load();
}

void RequestStop() {
    g_requested.store(true);
}

void ClearStopRequest() {
    g_requested.store(false);
}

bool StopAsked() {
    return StopSignal() != 0 || g_requested.load();
}

void HoldLastChance(bool held) {
    g_held.store(held);
}

void StopIfAskedAtLastChance() {
    while (g_held.load() && !StopAsked())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    StopIfAsked();
}

void StopIfAsked() {
    if (const int signal = StopSignal())
        throw QuillonError(ErrorCode::Interrupted, QStringLiteral("Run"),
                           QStringLiteral("Stopped by %1.").arg(QLatin1String(SignalName(signal))));
    if (g_requested.load())
        throw QuillonError(ErrorCode::Interrupted, QStringLiteral("Run"),
                           QStringLiteral("Cancelled."));
}

} // namespace quillon
