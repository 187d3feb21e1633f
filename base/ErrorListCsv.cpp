#include "base/ErrorListCsv.h"

#include "base/ErrorList.h"

namespace quillon {

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula; an apostrophe before it
// makes the cell text, as typed.
bool ReadAsFormula(const QString& text) {
    static const QString starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starts.contains(text.front());
}

QByteArray Field(const QString& text) {
    QByteArray field = (ReadAsFormula(text) ? QStringLiteral("'") + text : text).toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

// The columns after the list's own two: each its header and its field of a row's record (a row
// without a record leaves them empty).
struct RecordColumn {
    const char* header;
    QByteArray (*field)(const FileRecord& record);
};
const RecordColumn kRecordColumns[] = {
    {"Number", [](const FileRecord& record) { return Field(record.number); }},
    {"Date", [](const FileRecord& record) { return Field(record.date); }},
    {"Party", [](const FileRecord& record) { return Field(record.party); }},
    {"Line", [](const FileRecord& record) { return QByteArray::number(record.line); }},
};

} // namespace

QByteArray ErrorListCsv(const ErrorList& rows) {
    QByteArray csv = "\xEF\xBB\xBF" + Field(ErrorList::headerText(ErrorList::TypeColumn)) + ',' +
                     Field(ErrorList::headerText(ErrorList::ErrorColumn));
    for (const RecordColumn& column : kRecordColumns)
        csv += ',' + QByteArray(column.header);
    csv += ",Hint\r\n";
    for (const ErrorList::Row& row : rows.rows()) {
        csv += Field(row.type) + ',' + Field(row.error);
        for (const RecordColumn& column : kRecordColumns)
            csv += ',' + (row.record ? column.field(*row.record) : QByteArray());
        csv += ',' + Field(row.hint) + "\r\n";
    }
    return csv;
}

} // namespace quillon
