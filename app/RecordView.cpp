/*
 * Shows one record as numbered text in a dialog, under the error it caused. NumberedLines turns
 * the record into one string, and the constructor then finds the failing line in that text again
 * by its index, so both rely on one shown line for each entry of record.lines.
 */
#include "app/RecordView.h"

#include "app/WindowPlacement.h"
#include "base/FileRecord.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

namespace quillon {

namespace {

const QColor kFailingLineColour(255, 220, 220);

} // namespace

QString NumberedLines(const FileRecord& record) {
    const int first = record.failing >= 0 ? record.line - record.failing : 0;
    // Measured one past the last number, so every number fits: three lines from 98 end at 100 and
    // get a width of 3.
    const int width = int(QString::number(first + record.lines.size()).size());
    QStringList shown;
    for (int i = 0; i < record.lines.size(); ++i) {
        const QString number = first > 0 ? QString::number(first + i) : QString();
        // The record's text goes in last, because a place marker such as %2 inside it would be
        // filled by a later arg().
        shown << QStringLiteral("%1 %2  %3")
                     .arg(i == record.failing ? QStringLiteral(">>") : QStringLiteral("  "))
                     .arg(number, width)
                     .arg(record.lines.at(i));
    }
    return shown.join(QLatin1Char('\n'));
}

RecordView::RecordView(const QString& error, const FileRecord& record, const QString& hint,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RecordView"));
    setWindowTitle(QStringLiteral("Record: ") + RecordLine(record));
    // Closing deletes the dialog, so it must be created with new, and a pointer to it must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("lbl_RecordError"));
    // Plain text keeps angle brackets in an error or hint visible instead of having them read as
    // markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setText(
        QString(error).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed() +
        (hint.isEmpty() ? QString() : QStringLiteral("\n\n") + hint) + QStringLiteral("\n\n") +
        RecordLine(record));

    auto* lines = new QPlainTextEdit(this);
    lines->setObjectName(QStringLiteral("txt_Record"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(std::max(fixed.pointSizeF(), 11.0)); // readable beside the window's 12
    lines->setFont(fixed);
    lines->setPlainText(NumberedLines(record));
    if (record.failing >= 0) {
        QTextEdit::ExtraSelection marked;
        marked.format.setBackground(kFailingLineColour);
        marked.format.setProperty(QTextFormat::FullWidthSelection, true);
        // Text blocks count from 0 as record.lines does, so the index serves as the block number.
        marked.cursor = QTextCursor(lines->document()->findBlockByNumber(record.failing));
        lines->setExtraSelections({marked});
        lines->setTextCursor(marked.cursor);
        lines->ensureCursorVisible();
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(lines, 1);
    layout->addWidget(buttons);
    resize(FittedSize({640, 360}, (parent ? parent->screen() : screen())->availableGeometry()));
}

} // namespace quillon
