#pragma once

#include <QDialog>

class QTextBrowser;

namespace quillon {

// The last run's changes since the run before it, on request, with a button that asks for them
// to be printed (the window prints them, under its papers' title block).
class ChangesView : public QDialog {
    Q_OBJECT
public:
    ChangesView(const QString& html, const QString& title, QWidget* parent = nullptr);

signals:
    void printAsked();

private:
    QTextBrowser* m_text;
};

} // namespace quillon
