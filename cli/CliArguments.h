#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

// The command line of quillon-cli:
//   quillon-cli [--folder DIR] --list
//   quillon-cli [--folder DIR] [--json] DATAFILE MONTH
struct CliArguments {
    QString folder; // the program folder; empty: the folder of the executable
    bool list = false;
    bool json = false;
    QString dataFile;
    int month = 0; // 1 to 12
    QString error; // why the command line is not usable; empty when it is
};

CliArguments ParseArguments(const QStringList& arguments);

// A month as the month list names it (APR ... MAR, any case) or as its number 1 to 12.
std::optional<int> ParseMonth(const QString& text);

inline const QString kCliUsage = QStringLiteral(
    "Usage: quillon-cli [--folder DIR] --list\n"
    "       quillon-cli [--folder DIR] [--json] DATAFILE MONTH\n"
    "MONTH is APR ... MAR or 1 ... 12. DIR holds the XSD folder and receives the month folder;\n"
    "it defaults to the folder of the program.\n");

} // namespace quillon
