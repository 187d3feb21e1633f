#include "app/QuillonApplication.h"

#include "app/FocusFrameStyle.h"
#include "app/MessageBoxes.h"
#include "base/QuillonError.h"

#include <QIcon>

namespace quillon {

QuillonApplication::QuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quillon"));
    setOrganizationName(QStringLiteral("Quillon"));
    setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    // The task bar groups the window under the installed desktop entry, with its icon.
    setDesktopFileName(QStringLiteral("quillon"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("quillon")));
    setStyle(new FocusFrameStyle); // the application takes it over
}

bool QuillonApplication::notify(QObject* receiver, QEvent* event) {
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        text = UnhandledErrorText(error);
    }
    MessageBoxes().critical(text);
    exit(1);
    return false;
}

} // namespace quillon
