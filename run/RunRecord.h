#pragma once

#include "run/VatSummary.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillon {

struct RecordSource;

// The record a run keeps with the files it puts in place, so that the next run of the month can
// say what changed: the data file, the time, the summary's figures, and each written bill's key
// (its kind and book entry) and values as its file holds them. One JSON object a line: a head, each
// kind's elements before its first bill, a line a bill, and the summary last, so that a record cut
// short is known by its missing summary.
inline const QString kRunRecordName = QStringLiteral("quillon-run.jsonl");

// Writes a run's record as the bills are written, into the staging folder beside the files.
class RunRecordWriter {
public:
    RunRecordWriter(const QString& folder, const QString& dataFile, const QDateTime& time);
    void addBill(const ReturnKind& kind, const RecordSource& source, const QStringList& values);
    // Writes the summary and closes the record; a record that cannot be written throws
    // QuillonError naming it.
    void finish(const VatSummary& summary);

private:
    void writeLine(const QJsonObject& line);

    QFile m_file;
    QSet<const ReturnKind*> m_kindsBegun;
    QString m_problem; // the first write that failed
};

// One bill of a recorded run.
struct RecordedBill {
    QString kind;       // the kind's key ("purchase")
    QString entry;      // "voucher 1234"
    QStringList values; // in the order of the kind's elements
};

// A run's record as read back.
struct RunRecord {
    QString dataFile;
    QDateTime time;                       // UTC
    QHash<QString, QStringList> elements; // of each kind, by its key
    QList<RecordedBill> bills;            // in the order they were written
    QHash<QString, QString> figures;      // by the summary label's name
};

// Reads the record of a month folder's files: nullopt and no problem where there is none, nullopt
// and the problem where it cannot be read.
std::optional<RunRecord> ReadRunRecord(const QString& monthFolder, QString& problem);

} // namespace quillon
