/*
 * Puts a message or a yes/no question into a modal box and returns once the user has answered it.
 * Each box pushes an arrow cursor onto Qt's override cursor stack and pops it afterwards, so an
 * outer wait cursor comes back when the box closes.
 */
#include "app/MessageBoxes.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>

namespace quillon {

namespace {

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace

void MessageBoxes::information(const QString& text) {
    Show(m_parent, QMessageBox::NoIcon, text);
}

void MessageBoxes::critical(const QString& text) {
    Show(m_parent, QMessageBox::Critical, text);
}

bool MessageBoxes::question(const QString& text) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // Enter pressed without thinking answers No, and any result other than Yes gives false.
    box.setDefaultButton(QMessageBox::No);
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool yes = box.exec() == QMessageBox::Yes;
    QGuiApplication::restoreOverrideCursor();
    return yes;
}

} // namespace quillon
