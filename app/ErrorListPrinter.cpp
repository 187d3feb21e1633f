#include "app/ErrorListPrinter.h"

#include "app/ControlTable.h"
#include "base/ErrorList.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace quillon {

namespace {

QString Cell(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

const QString kTableStart =
    QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");

QString HeaderHtml() {
    const auto cell = [](int width, int column) {
        return QStringLiteral("<th bgcolor=\"%1\" align=\"left\" width=\"%2%\">%3</th>")
            .arg(kGridHeaderColour.name())
            .arg(width)
            .arg(Cell(ErrorList::headerText(column)));
    };
    return kTableStart + cell(30, ErrorList::TypeColumn) + cell(70, ErrorList::ErrorColumn) +
           QStringLiteral("</tr></table>");
}

// One row of the printout in the header's column widths; under it, where given, a validation
// row's record and its hint on lines of their own.
QString RowHtml(const QString& type, const QString& error, const ErrorList::Row* under) {
    QString html = kTableStart + QStringLiteral("<td valign=\"top\" width=\"30%\">%1</td>"
                                                "<td valign=\"top\" width=\"70%\">%2</td></tr>")
                                     .arg(Cell(type), Cell(error));
    if (under && under->record)
        html += QStringLiteral("<tr><td colspan=\"2\"><i>Record: %1</i></td></tr>")
                    .arg(Cell(RecordLine(*under->record)));
    if (under && !under->hint.isEmpty())
        html += QStringLiteral("<tr><td colspan=\"2\"><i>Hint: %1</i></td></tr>")
                    .arg(Cell(under->hint));
    return html + QStringLiteral("</table>");
}

// A piece of the printout laid out for the printer's page width.
std::unique_ptr<QTextDocument> Laid(const QString& html, QPagedPaintDevice& printer, qreal width) {
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&printer);
    document->setDocumentMargin(0);
    // No shaping for Latin text: "fi", "ff" and the like stay two letters, not one ligature glyph.
    QFont font = document->defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document->setDefaultFont(font);
    document->setHtml(html);
    document->setTextWidth(width);
    return document;
}

// The title block of a page; the first also counts the rows and shows the summary.
QString TitleHtml(const PrintHeading& heading, int page, int pages, qsizetype rows) {
    QString details;
    const auto add = [&details](const char* caption, const QString& value) {
        if (!value.isEmpty())
            details += QStringLiteral("%1: %2&nbsp;&nbsp; ")
                           .arg(QString::fromLatin1(caption), value.toHtmlEscaped());
    };
    if (heading.checkedFiles.isEmpty()) {
        add("Company TIN", heading.companyTin);
        add("Data file", heading.dataFile);
        add("Month", heading.month);
        add("Financial year", heading.financialYear);
    } else {
        add("Checked", heading.checkedFiles);
    }
    add("Printed", heading.printedAt);
    if (page == 1 && heading.ofRows)
        add("Rows", QString::number(rows));
    return QStringLiteral("<h2>%5</h2><p>%1</p>%4<p align=\"right\">page %2 of %3</p>")
        .arg(details)
        .arg(page)
        .arg(pages)
        .arg(page == 1 ? heading.summaryHtml : QString(), heading.title.toHtmlEscaped());
}

// Where a text that does not fit is cut: at its last line break, else its last blank, else the
// length that fits (at least one character).
qsizetype CutBefore(const QString& text, qsizetype fits) {
    const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), fits - 1);
    if (lineEnd > 0)
        return lineEnd + 1;
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), fits - 1);
    return blank > 0 ? blank + 1 : std::max<qsizetype>(fits, 1);
}

// A row laid out as one or more pieces, each no taller than the room of a page: a row taller than
// a page is cut into pieces under the same type (marked as continued), the record and the hint
// under the last.
void LayRow(const ErrorList::Row& row, QPagedPaintDevice& printer, qreal width, qreal room,
            std::vector<std::unique_ptr<QTextDocument>>& pieces) {
    QString type = row.type, rest = row.error;
    const auto lay = [&](const QString& text, const ErrorList::Row* under) {
        return Laid(RowHtml(type, text, under), printer, width);
    };
    for (;;) {
        auto whole = lay(rest, &row);
        if (whole->size().height() <= room || rest.size() <= 1) {
            pieces.push_back(std::move(whole));
            return;
        }
        // The longest beginning of the text that fits, found by halving.
        qsizetype low = 1, high = rest.size() - 1;
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (lay(rest.left(middle), nullptr)->size().height() <= room)
                low = middle;
            else
                high = middle - 1;
        }
        const qsizetype cut = CutBefore(rest, low);
        pieces.push_back(lay(rest.left(cut), nullptr));
        rest = rest.mid(cut);
        type = row.type + QStringLiteral(" (continued)");
    }
}

// The pieces on pages, by their place in the list: a piece that does not fit the rest of a page
// moves to the next page whole.
std::vector<std::vector<std::size_t>>
Paginate(const std::vector<std::unique_ptr<QTextDocument>>& pieces, qreal firstRoom, qreal room) {
    std::vector<std::vector<std::size_t>> pages(1);
    qreal used = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const qreal height = pieces[i]->size().height();
        if (used + height > (pages.size() == 1 ? firstRoom : room) && !pages.back().empty()) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(i);
        used += height;
    }
    return pages;
}

} // namespace

void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer, const PrintHeading& heading,
                    const QStringList& after) {
    const qreal width = printer.width(), height = printer.height();
    const auto header = Laid(heading.ofRows ? HeaderHtml() : QString(), printer, width);
    // The title's height does not depend on the page numbers' digits enough to matter: it is laid
    // out once with the largest, and once more for the first page with its summary.
    const qsizetype count = rows.rows().size();
    const qreal top = Laid(TitleHtml(heading, 9999, 9999, count), printer, width)->size().height() +
                      header->size().height();
    const qreal firstTop =
        std::max(top, Laid(TitleHtml(heading, 1, 9999, count), printer, width)->size().height() +
                          header->size().height());

    std::vector<std::unique_ptr<QTextDocument>> pieces;
    for (const ErrorList::Row& row : rows.rows())
        LayRow(row, printer, width, height - top, pieces);
    const std::size_t rowPieces = pieces.size();
    for (const QString& html : after)
        pieces.push_back(Laid(html, printer, width));
    const std::vector<std::vector<std::size_t>> pages =
        Paginate(pieces, height - firstTop, height - top);

    QPainter painter(&printer);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        const auto title =
            Laid(TitleHtml(heading, int(page + 1), int(pages.size()), count), printer, width);
        title->drawContents(&painter);
        painter.translate(0, title->size().height());
        // The header over the rows, and over an empty list; not over the pages after the rows.
        if (rowPieces == 0 || pages[page].empty() || pages[page].front() < rowPieces)
            header->drawContents(&painter);
        painter.translate(0, header->size().height());
        for (const std::size_t piece : pages[page]) {
            pieces[piece]->drawContents(&painter);
            painter.translate(0, pieces[piece]->size().height());
        }
        painter.restore();
    }
}

} // namespace quillon
