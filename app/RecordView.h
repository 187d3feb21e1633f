#pragma once

#include <QDialog>

namespace quillon {

struct FileRecord;

// The lines of the record a validation row comes from, numbered as in the file, the failing
// element's line marked and highlighted, under the row's text and the record's naming line.
class RecordView : public QDialog {
    Q_OBJECT
public:
    // hint: the row's hint, shown under the error where it has one.
    RecordView(const QString& error, const FileRecord& record, const QString& hint = {},
               QWidget* parent = nullptr);
};

// The record's lines as the view shows them: each with its line number in the file, the failing
// one marked with ">>".
QString NumberedLines(const FileRecord& record);

} // namespace quillon
