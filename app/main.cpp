#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/PasswordPrompt.h"
#include "app/QuillonApplication.h"
#include "base/NonDumpable.h"
#include "run/Application.h"

int main(int argc, char** argv) {
    quillon::MakeNonDumpable();
    quillon::QuillonApplication app(argc, argv);
    quillon::MessageBoxes messages;

    const quillon::ProgramFolderChoice folder = quillon::ChooseThisProgramFolder();
    if (folder.folder.isEmpty()) {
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
    quillon::DbSession session(*password, QStringLiteral("quillon"), limits.limits);
    quillon::MainWindow window(session, messages, folder.folder);
    if (quillon::ReadPasswordSetting().status == quillon::PasswordSetting::Missing)
        window.setPasswordRetry([] { return quillon::AskPassword(); });
    messages.setParent(&window);
    QObject::connect(&window, &quillon::MainWindow::failed, &app, &QApplication::exit);
    if (!window.StartUp())
        return 1;
    window.show();
    return app.exec();
}
