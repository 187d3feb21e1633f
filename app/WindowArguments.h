#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The command line of the window program, read with QCommandLineParser after Qt has taken its own
// options: --help, --version, and --folder DIR (or --folder=DIR) for the program folder.
struct WindowArguments {
    enum Mode { Run, Help, Version };
    Mode mode = Run;
    QString folder; // empty: the program folder it chooses itself
    QString error;  // why the command line is not usable; empty when it is
    QString text;   // Help and Version: what to print; with an error, the usage
};

WindowArguments ParseWindowArguments(const QStringList& arguments);

} // namespace quillon
