/*
 * Turns the command line into a WindowArguments without printing or exiting, which is left to the
 * caller. The first matching case wins: a parse error, then help, version, stray arguments and an
 * empty folder. An error leaves the mode at Run, so a caller must test error as well as mode.
 */
#include "app/WindowArguments.h"

#include "base/CommandLine.h"

namespace quillon {

namespace {

const QString kUsage = QStringLiteral(
    "Usage: quillon [--folder DIR]\n"
    "       quillon --help | --version\n"
    "The window of Quillon. DIR holds the XSD folder and receives the month folders; without\n"
    "--folder it is the program folder chosen as the README says. Qt's own options (-platform,\n"
    "-style and the like) are taken as well.\n");

} // namespace

WindowArguments ParseWindowArguments(const QStringList& arguments) {
    WindowArguments parsed;
    QCommandLineParser parser;
    const QCommandLineOption folder = ProgramFolderOption();
    parser.addOption(folder);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // parse() reports a bad option through its result, where process() would print and end the
    // program itself.
    if (!parser.parse(arguments)) {
        parsed.error = RefusalText(parser);
    } else if (parser.isSet(help)) {
        parsed.mode = WindowArguments::Help;
    } else if (parser.isSet(version)) {
        parsed.mode = WindowArguments::Version;
        parsed.text = QStringLiteral("quillon " QUILLON_VERSION "\n");
        return parsed;
    } else if (!parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("The window takes no data file or month: %1 is neither an "
                                      "option nor the folder of --folder.")
                           .arg(parser.positionalArguments().first());
    } else if (parser.isSet(folder) && parser.value(folder).isEmpty()) {
        // An empty folder elsewhere means that none was given, so an explicit "--folder=" is
        // refused here rather than taken for that.
        parsed.error = QStringLiteral("--folder needs a folder.");
    } else {
        parsed.folder = parser.value(folder);
        return parsed;
    }
    // Reached by help and by the refusals; version and a usable command line have returned above.
    parsed.text = kUsage + OptionsHelp(parser);
    return parsed;
}

} // namespace quillon
