#pragma once

#include <QByteArray>
#include <QList>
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

// Runs the program once for each list of arguments, at most `width` at a time, each a process of
// its own (so that each has its own connection and its own memory), and hands each one's end to
// `ended` in the order they were given, as soon as it and every one before it have ended. An entry
// without arguments (nullopt) starts nothing and is handed on in its place. A stop signal ends the
// running processes (each reports its own stop) and starts no more; those never started are not
// handed on. What each prints waits in a temporary file until its turn; where one cannot be made,
// no more start, and the error is thrown once those under way have been handed on.
void RunSideBySide(const QString& program, const QList<std::optional<QStringList>>& runs, int width,
                   const std::function<void(int index, const ProgramEnd*)>& ended);

} // namespace quillon
