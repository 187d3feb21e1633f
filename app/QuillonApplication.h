#pragma once

#include <QApplication>

namespace quillon {

// The application object. An error that escapes an event handler is shown once with its number and
// description, and the program then ends with exit status 1.
class QuillonApplication : public QApplication {
public:
    QuillonApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quillon
