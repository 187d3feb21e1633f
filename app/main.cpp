/*
 * Starts the window program in a fixed order: command line, program folder, password, wait limits,
 * then session and window. A step that fails ends the program before the next one runs. Unusable
 * arguments or settings give status 2, a failed start-up 1, and help or version 0.
 */
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/PasswordPrompt.h"
#include "app/QuillonApplication.h"
#include "app/WindowArguments.h"
#include "base/NonDumpable.h"
#include "run/Application.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    // Comes first, so that it is in force before the password is read into memory.
    quillon::MakeNonDumpable();
    quillon::QuillonApplication app(argc, argv);
    const quillon::WindowArguments arguments =
        quillon::ParseWindowArguments(QCoreApplication::arguments());
    if (arguments.mode != quillon::WindowArguments::Run || !arguments.error.isEmpty()) {
        const QString text =
            arguments.error.isEmpty() ? arguments.text : arguments.error + '\n' + arguments.text;
        // Requested text goes to standard output, while an error with its usage goes to standard
        // error.
        std::fputs(text.toLocal8Bit().constData(), arguments.error.isEmpty() ? stdout : stderr);
        return arguments.error.isEmpty() ? 0 : 2;
    }
    quillon::MessageBoxes messages;

    quillon::ProgramFolderChoice folder;
    if (arguments.folder.isEmpty()) {
        folder = quillon::ChooseThisProgramFolder();
    } else {
        const QFileInfo given(arguments.folder);
        folder = {QDir::toNativeSeparators(given.absoluteFilePath()),
                  quillon::ProgramFolderChoice::Setting,
                  given.isDir() ? QString()
                                : QStringLiteral("The folder %1 does not exist.")
                                      .arg(QDir::toNativeSeparators(given.absoluteFilePath()))};
    }
    if (folder.folder.isEmpty() || !folder.problem.isEmpty()) {
        messages.critical(folder.problem);
        return 2;
    }
    const std::optional<QString> password = quillon::WindowPassword(messages);
    if (!password)
        return 2;

    const quillon::WaitLimitsSetting limits = quillon::ReadWaitLimits();
    if (!limits.problem.isEmpty()) {
        messages.critical(limits.problem);
        return 2;
    }
    // The window keeps references to session and messages, so both are declared before it and
    // outlive it.
    quillon::DbSession session(*password, QStringLiteral("quillon"), limits.limits);
    quillon::MainWindow window(session, messages, folder.folder);
    // With no configured password, the one in use was typed, so asking again can help if the
    // server refuses it.
    if (quillon::ReadPasswordSetting().status == quillon::PasswordSetting::Missing)
        window.setPasswordRetry([] { return quillon::AskPassword(); });
    // Earlier boxes had no window to belong to; later ones open over this one.
    messages.setParent(&window);
    QObject::connect(&window, &quillon::MainWindow::failed, &app, &QApplication::exit);
    // exit() has no effect until exec() runs, so a failed start-up is told by the return value
    // instead.
    if (!window.StartUp())
        return 1;
    window.show();
    return app.exec();
}
