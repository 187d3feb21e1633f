/*
 * Ties an entry on Qt's override cursor stack to an object's lifetime; nested instances unwind in
 * order.
 */
#include "app/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace quillon {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace quillon
