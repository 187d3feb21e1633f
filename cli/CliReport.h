#pragma once

#include "base/ErrorList.h"
#include "returns/FileCheck.h"
#include "returns/ReturnGenerator.h"
#include "run/VatSummary.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <array>

namespace quillon {

// What a run of quillon-cli reports: the same files, rows, labels and messages as the window.
struct CliOutcome {
    QString dataFile;
    int month = 0;
    std::array<ReturnOutcome, 4> files; // purchase, debit note, sales, credit note
    QList<ErrorList::Row> errors;
    VatSummary summary = InitialSummary();
    QStringList messages;
};

// What quillon-cli --check reports: each file's check, the rows and the messages.
struct CheckReport {
    std::vector<FileCheck> checks;
    QList<ErrorList::Row> errors;
    QStringList messages;
};

// A text from the books as the text report shows it: every control character escaped (\t, \r, \n,
// \x01), so that a value can neither break the report's lines nor drive the terminal.
QString Escaped(const QString& text);

// The readable report: the error rows with their type, the summary as the window shows it, the
// reconciliation with the books, the messages in order.
QString TextReport(const CliOutcome& outcome);
QString TextReport(const CheckReport& report);

// One line per file for standard error: records written, bills left out, valid or not.
QString ProgressLines(const CliOutcome& outcome);

// The JSON object of a run, of a check, and the array of the runs of --all.
QJsonObject JsonObject(const CliOutcome& outcome);
QJsonObject JsonObject(const CheckReport& report);
QByteArray JsonText(const QJsonValue& value);

} // namespace quillon
