#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillon {

// How one program run ended: its exit status (-1 where it crashed or could not start) and what it
// printed on standard output.
struct ProgramEnd {
    int exit = -1;
    QByteArray out;
};

// Runs the program `count` times, at most `width` at a time, each a process of its own (so that
// each has its own connection and its own memory), and hands each one's end to `ended` in their
// order, as soon as it and every one before it have ended. The arguments of each are asked of
// `arguments` in that order as it is its turn to start (it may wait for what it needs); nullopt
// starts nothing, and the entry is handed on in its place. A stop signal ends the running
// processes (each reports its own stop) and starts no more; a second (see NoteSecondStop) ends them
// at once; those never started are not handed on. The processes end with this one, however it
// ends. What each prints waits in a temporary file without a name until its turn; where one cannot
// be made or written, no more start, and the error is thrown once those under way have been handed
// on.
void RunSideBySide(const QString& program, int count, int width,
                   const std::function<std::optional<QStringList>(int index)>& arguments,
                   const std::function<void(int index, const ProgramEnd*)>& ended);

} // namespace quillon
