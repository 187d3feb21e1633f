#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;

namespace quillon {

// The set-up check's lines, a step a line with its mark, and the verdict; Check Again runs it
// again (after the user has put a step right). At start-up, where the window could not connect,
// Connect Again accepts the dialog, so that the program tries again with the password it has.
class SetupCheckView : public QDialog {
    Q_OBJECT
public:
    enum Use { Anytime, AtStartUp };
    // check gives the check's text; it is run now and on Check Again.
    explicit SetupCheckView(std::function<QString()> check, QWidget* parent = nullptr,
                            Use use = Anytime);

private:
    void checkAgain();

    std::function<QString()> m_check;
    QPlainTextEdit* m_text;
};

} // namespace quillon
