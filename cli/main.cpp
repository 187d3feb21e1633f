// quillon-cli: the generation run of the window, without a window. Main reads the command line,
// finds the program folder and hands over to the mode it asks for (cli/*Command.h).

#include "base/NonDumpable.h"
#include "base/RunningMarker.h"
#include "base/StopSignals.h"
#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "cli/CliOutput.h"
#include "run/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

int Main(const quillon::CliArguments& arguments) {
    using namespace quillon;
    if (!arguments.error.isEmpty())
        return Fail(arguments, kUsage, ErrorCode::Usage,
                    arguments.error + QLatin1Char('\n') + kCliUsage);
    if (arguments.mode == CliArguments::Help || arguments.mode == CliArguments::Version) {
        PrintText(arguments.text);
        return kValid;
    }
    // The set-up check looks at the program folder itself, as one of its steps.
    if (arguments.mode == CliArguments::CheckSetup)
        return CommandFor(arguments, QString())->execute();
    QString programFolder;
    if (arguments.folder.isEmpty()) {
        const ProgramFolderChoice chosen = ChooseThisProgramFolder();
        if (chosen.folder.isEmpty())
            return Fail(arguments, kUsage, ErrorCode::Configuration, chosen.problem);
        programFolder = chosen.folder;
    } else {
        programFolder = QDir::toNativeSeparators(QFileInfo(arguments.folder).absoluteFilePath());
    }
    if (!QFileInfo(programFolder).isDir())
        return Fail(arguments, kUsage, ErrorCode::Configuration,
                    QStringLiteral("The folder %1 does not exist.").arg(programFolder));
    return CommandFor(arguments, programFolder)->execute();
}

} // namespace

int main(int argc, char** argv) {
    quillon::MakeNonDumpable();
    quillon::MarkRunning();
    quillon::InstallStopSignals();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    return quillon::Finished(Main(quillon::ParseArguments(app.arguments())));
}
