#include "app/QuillonApplication.h"

#include "app/FocusFrameStyle.h"
#include "app/MessageBoxes.h"
#include "base/QuillonError.h"

namespace quillon {

QuillonApplication::QuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quillon"));
    setOrganizationName(QStringLiteral("Quillon"));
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
