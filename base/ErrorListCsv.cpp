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

} // namespace

QByteArray ErrorListCsv(const ErrorList& rows) {
    QByteArray csv = "\xEF\xBB\xBF" + Field(ErrorList::headerText(ErrorList::TypeColumn)) + ',' +
                     Field(ErrorList::headerText(ErrorList::ErrorColumn)) +
                     ",Number,Date,Party,Line\r\n";
    for (const ErrorList::Row& row : rows.rows()) {
        csv += Field(row.type) + ',' + Field(row.error);
        if (const FileRecord* record = row.record.get())
            csv += ',' + Field(record->number) + ',' + Field(record->date) + ',' +
                   Field(record->party) + ',' + QByteArray::number(record->line);
        else
            csv += ",,,,";
        csv += "\r\n";
    }
    return csv;
}

} // namespace quillon
