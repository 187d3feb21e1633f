#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quillon {

class DbSession;
struct ReturnKind;
struct RecordSource;
class TaxTotal;
class ErrorList;
class Messages;
struct FileSchema;

// What a generator reads: the month, the company, where files go, the books, the error list and
// the messages.
struct ReturnContext {
    int month;             // 1 to 12
    QString companyTin;    // written into every file's header
    int startYear;         // the financial year's start year: RetPerdEnd
    QString programFolder; // its XSD folder holds the schemas; the files' final paths are under it
    QString stagingFolder; // where the files are written and validated before they are put in place
    DbSession& session;
    ErrorList& errors;
    Messages& messages;
    // Told each file's VAT total as soon as the file is written, before it is closed and its
    // validation reported.
    std::function<void(const ReturnKind& kind, const TaxTotal& total)> onTotal = {};
    // Told, now and then while a file is written, how many bills of its list are done, of how many
    // (-1 where the driver cannot say).
    std::function<void(const ReturnKind& kind, int done, int of)> onProgress = {};
    // Told each record as it is written: the book entries it comes from and its values, in the
    // order of the kind's layout.
    std::function<void(const ReturnKind& kind, const RecordSource& source,
                       const QStringList& values)>
        onRecord = {};
    // Where the schemas are read; empty: the XSD folder of the program folder.
    QString schemaFolder = {};
    // A file's schema, loaded ahead; empty: each file loads its own as it starts.
    std::function<FileSchema(const ReturnKind& kind)> schemaOf = {};
};

} // namespace quillon
