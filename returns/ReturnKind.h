#pragma once

#include "base/FileRecord.h"

#include <QList>
#include <QString>
#include <array>

namespace quillon {

// One value line of a record: its element, and whether the line ends with a blank after the tag.
struct RecordField {
    const char* element;
    bool trailingSpace;
};

// What the four upload files differ in; everything else of the envelope is shared.
struct ReturnKind {
    QString fileBaseName; // "Refile_pur": the file is <base name><month code>.xml
    QString rootLine;
    QString closingLine;
    QString extraHeaderLine; // empty when the kind has none
    QString recordElement;
    QString sectionCaption; // the error list's Type for this file's rows
    QString schemaFile;     // in the XSD folder
    RecordNaming naming;    // its key, how a row introduces a bill ("B No."), what names a record
    bool omissionNamesParty;
    QList<RecordField> layout;  // a record's value lines, in order
    bool belowMinimumVatCounts; // the VAT of a bill left out below Rs.1 counts in the total
};

const ReturnKind& PurchaseFileKind();
const ReturnKind& DebitNoteFileKind();
const ReturnKind& SalesFileKind();
const ReturnKind& CreditNoteFileKind();

// The four kinds in the order a run writes them.
const std::array<const ReturnKind*, 4>& FileKinds();

} // namespace quillon
