#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/PasswordPrompt.h"
#include "app/QuillonApplication.h"
#include "db/DbSession.h"
#include "db/PasswordSetting.h"
#include "returns/ReturnPaths.h"

int main(int argc, char** argv) {
    quillon::QuillonApplication app(argc, argv);
    quillon::MessageBoxes messages;

    const quillon::PasswordSetting setting = quillon::ReadPasswordSetting();
    QString password = setting.password;
    if (setting.status == quillon::PasswordSetting::Refused) {
        messages.critical(setting.message);
        return 2;
    }
    if (setting.status == quillon::PasswordSetting::Missing) {
        const std::optional<QString> asked = quillon::AskPassword();
        if (!asked)
            return 2;
        password = *asked;
    }

    quillon::DbSession session(password);
    quillon::MainWindow window(session, messages, quillon::ProgramFolder());
    messages.setParent(&window);
    QObject::connect(&window, &quillon::MainWindow::failed, &app, &QApplication::exit);
    if (!window.StartUp())
        return 1;
    window.show();
    return app.exec();
}
