#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// Which elements of a record name it, for one kind of upload file.
struct RecordNaming {
    QString kind;   // "purchase": the kind's key in reports
    QString label;  // "B No.": how the bill's number is introduced, as the omission rows do
    QString number; // the elements holding the number, date and party name
    QString date;
    QString party;
};

// The record of an upload file a validation row comes from, as the file holds it, so that the row
// can be traced to its bill without opening the file.
struct FileRecord {
    QString kind;
    QString label;
    QString number;
    QString date;
    QString party;
    int line = 0;      // the failing element's line in the file
    int ordinal = 0;   // the record's place among the file's records, from 1; 0 outside any
    QStringList lines; // the record's lines, from its start tag to its end tag
    int failing = -1;  // the line of lines that holds the failing element
};

// What names the record's bill: "B No.SG1122 Dated:2014-04-01 of Sri Ganesh Pharma"; "outside the
// records" for an element of the file's envelope.
QString RecordName(const FileRecord& record);
// One line that names the record: "B No.SG1122 Dated:2014-04-01 of Sri Ganesh Pharma, line 21".
QString RecordLine(const FileRecord& record);

} // namespace quillon
