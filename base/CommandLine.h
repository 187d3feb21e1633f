#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace quillon {

// The option both programs take: --folder DIR (or --folder=DIR), the program folder.
QCommandLineOption ProgramFolderOption();

// Why a command line that the parser refused cannot be used: an unknown option named as it was
// typed ("-x", "--bogus"), --folder without its folder, else the parser's own words.
QString RefusalText(const QCommandLineParser& parser);

// The options part of the parser's help, to follow a program's own usage text.
QString OptionsHelp(const QCommandLineParser& parser);

} // namespace quillon
