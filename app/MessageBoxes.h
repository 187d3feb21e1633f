#pragma once

#include "base/Messages.h"

class QWidget;

namespace quillon {

// Messages as modal message boxes with the application's name as title and an OK button only. A
// box shown while the wait cursor is up shows the normal cursor.
class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void information(const QString& text) override;
    void critical(const QString& text) override;
    bool question(const QString& text) override;

private:
    QWidget* m_parent;
};

} // namespace quillon
