#pragma once

#include <QString>

namespace quillon {

// What the four upload files differ in; everything else of the envelope is shared.
struct ReturnKind {
    QString fileBaseName;  // "Refile_pur": the file is <base name><month code>.xml
    QString rootLine;
    QString closingLine;
    QString extraHeaderLine; // empty when the kind has none
    QString recordElement;
    QString sectionCaption; // the error list's Type for this file's rows
    QString schemaFile;     // in the XSD folder
    QString omissionLabel;  // "B No.": how an omission row names the bill
    bool omissionNamesParty;
};

const ReturnKind& PurchaseReturn();
const ReturnKind& DebitNoteReturn();
const ReturnKind& SalesReturn();
const ReturnKind& CreditNoteReturn();

} // namespace quillon
