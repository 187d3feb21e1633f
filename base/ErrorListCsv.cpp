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
                     Field(ErrorList::headerText(ErrorList::ErrorColumn)) + "\r\n";
    for (const ErrorList::Row& row : rows.rows())
        csv += Field(row.type) + ',' + Field(row.error) + "\r\n";
    return csv;
}

} // namespace quillon
