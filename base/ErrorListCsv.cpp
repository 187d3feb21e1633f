#include "base/ErrorListCsv.h"

#include "base/ErrorList.h"

namespace quillon {

namespace {

QByteArray Field(const QString& text) {
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') &&
        !field.contains('\r'))
        return field;
    field.replace('"', "\"\"");
    return '"' + field + '"';
}

} // namespace

QByteArray ErrorListCsv(const ErrorList& rows) {
    QByteArray csv = Field(ErrorList::headerText(ErrorList::TypeColumn)) + ',' +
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
