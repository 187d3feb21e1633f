#pragma once

#include "base/ErrorList.h"
#include "returns/ReturnGenerator.h"
#include "run/VatSummary.h"

#include <QByteArray>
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

// The readable report: the error rows with their type, the summary as the window shows it, the
// messages in order.
// A text from the books as the text report shows it: every control character escaped (\t, \r, \n,
// \x01), so that a value can neither break the report's lines nor drive the terminal.
QString Escaped(const QString& text);

QString TextReport(const CliOutcome& outcome);

// One line per file for standard error: records written, bills left out, valid or not.
QString ProgressLines(const CliOutcome& outcome);

// The JSON object of a run.
QByteArray JsonReport(const CliOutcome& outcome);

} // namespace quillon
