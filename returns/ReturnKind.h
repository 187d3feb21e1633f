#pragma once

#include "base/FileRecord.h"
#include "returns/ElementOrigin.h"

#include <QList>
#include <QString>

namespace quillon {

// One value line of a record: its element, and whether the line ends with a blank after the tag.
struct RecordField {
    const char* element;
    bool trailingSpace;
};

struct Reconciliation;
struct ReturnContext;
struct ReturnOutcome;
struct TallyGroup;

// The figure of the month's VAT position that a kind's VAT total feeds.
enum class VatFigure { InputPlus, InputMinus, OutputPlus, OutputMinus };
// The URD figures (unregistered dealers) that a kind's written bills add to, if any.
enum class UrdFigure { None, Purchases, Sales };

// A group of the reconciliation that only some kinds have, as the reports name it.
struct TallyGroupLine {
    QString caption;
    TallyGroup Reconciliation::*group;
};

// What the upload files differ in; everything else of the envelope is shared. This table is the
// one place that knows the kinds: the run, the summary, the tally, the reports and the views
// loop over it.
struct ReturnKind {
    QString fileBaseName; // "Refile_pur": the file is <base name><month code>.xml
    QString rootLine;
    QString closingLine;
    QString extraHeaderLine; // empty when the kind has none
    QString recordElement;
    QString sectionCaption; // the error list's Type for this file's rows
    QString schemaFile;     // in the XSD folder
    RecordNaming naming;    // its key, how a row introduces a bill ("B No."), what names a record
    bool belowMinimumNamesParty;
    QList<RecordField> layout;    // a record's value lines, in order
    QString entryNoun;            // what a record's own entry in the books is: "voucher", "bill"
    QList<ElementOrigin> origins; // the elements whose values come from the books, and whence
    bool belowMinimumVatCounts;   // the VAT of a bill left out below Rs.1 counts in the total
    VatFigure vatFigure;
    UrdFigure urdFigure;
    QList<TallyGroupLine> groupsWithoutRow; // beyond the groups every kind has
    // The queries of the lists its generator opens, in the order it opens them.
    QStringList (*lists)(const ReturnContext& context);
    // Reads the month's bills of this kind and writes its file.
    ReturnOutcome (*generate)(ReturnContext& context);
};

const ReturnKind& PurchaseFileKind();
const ReturnKind& DebitNoteFileKind();
const ReturnKind& SalesFileKind();
const ReturnKind& CreditNoteFileKind();

// Every kind, in the order a run writes them.
const QList<const ReturnKind*>& FileKinds();

// The kinds' file base names as a text lists them: "A, B, C and D" (conjunction "and").
QString KindNames(const QString& conjunction);

// The elements of a kind's record, in the order of its layout.
QStringList ElementNames(const ReturnKind& kind);

} // namespace quillon
