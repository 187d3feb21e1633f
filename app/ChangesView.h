#pragma once

#include <QDialog>

class QTextBrowser;

namespace quillon {

// The last run's changes since the run before it, on request, with a button that prints them.
class ChangesView : public QDialog {
    Q_OBJECT
public:
    ChangesView(const QString& html, const QString& title, QWidget* parent = nullptr);

private:
    void print();

    QTextBrowser* m_text;
};

} // namespace quillon
