#include "run/TallyTable.h"

namespace quillon {

namespace {

TallyLine Line(const char* caption, const TallyGroup& group) {
    return {QString::fromLatin1(caption), group.count, group.basicText(), group.vatText()};
}

QString LabelLine(const ReturnKind& kind, const ReturnOutcome& file) {
    const Reconciliation& tally = file.tally;
    QString line = QStringLiteral("VAT of the label %1 = %2 written")
                       .arg(file.totalText, tally.written.vatText());
    if (kind.belowMinimumVatCounts)
        line += QStringLiteral(" + %1 left out below Rs.1").arg(tally.countedLeftOutVatText(kind));
    else
        line += QStringLiteral(" (the VAT of bills below Rs.1 does not count)");
    const QString rounding = tally.roundingText(kind, file.totalText);
    if (rounding.startsWith(QLatin1Char('-')))
        line += QStringLiteral(" - %1 rounding").arg(rounding.mid(1));
    else if (rounding != QLatin1String("0.00") && rounding.front().isDigit())
        line += QStringLiteral(" + %1 rounding").arg(rounding);
    return line;
}

} // namespace

std::array<TallyTable, 4> TallyTables(const std::array<ReturnOutcome, 4>& files) {
    std::array<TallyTable, 4> tables;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ReturnKind& kind = *FileKinds()[i];
        const Reconciliation& tally = files[i].tally;
        TallyTable& table = tables[i];
        table.kind = kind.naming.kind;
        table.caption = kind.sectionCaption;
        table.lines = {Line("In the books", tally.books()),
                       Line("Written to the file", tally.written),
                       Line("Left out below Rs.1", tally.belowMinimum),
                       Line("Left out for another reason", tally.leftOut)};
        if (&kind == &PurchaseFileKind() || &kind == &DebitNoteFileKind())
            table.lines << Line("Dropped: a party of another state", tally.outOfState);
        if (&kind == &DebitNoteFileKind())
            table.lines << Line("Dropped: not in the stock book", tally.notInStock);
        table.labelLine = LabelLine(kind, files[i]);
    }
    return tables;
}

} // namespace quillon
