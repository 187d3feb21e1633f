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

// One table row of the printout, in the widths of the header's columns.
QString RowHtml(const QString& type, const QString& error, bool header) {
    const auto cell = [header](int width, const QString& text) {
        return header ? QStringLiteral("<th bgcolor=\"%1\" align=\"left\" width=\"%2%\">%3</th>")
                            .arg(kGridHeaderColour.name())
                            .arg(width)
                            .arg(Cell(text))
                      : QStringLiteral("<td valign=\"top\" width=\"%1%\">%2</td>")
                            .arg(width)
                            .arg(Cell(text));
    };
    return QStringLiteral(
               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>") +
           cell(30, type) + cell(70, error) + QStringLiteral("</tr></table>");
}

// A piece of the printout laid out for the printer's page width.
std::unique_ptr<QTextDocument> Laid(const QString& html, QPagedPaintDevice& printer, qreal width) {
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(&printer);
    document->setDocumentMargin(0);
    document->setHtml(html);
    document->setTextWidth(width);
    return document;
}

QString TitleHtml(const PrintHeading& heading, int page, int pages) {
    QString details;
    const auto add = [&details](const char* caption, const QString& value) {
        if (!value.isEmpty())
            details += QStringLiteral("%1: %2&nbsp;&nbsp; ")
                           .arg(QString::fromLatin1(caption), value.toHtmlEscaped());
    };
    add("Company TIN", heading.companyTin);
    add("Data file", heading.dataFile);
    add("Month", heading.month);
    add("Financial year", heading.financialYear);
    add("Printed", heading.printedAt);
    return QStringLiteral("<h2>Validation Errors</h2><p>%1</p><p align=\"right\">page %2 of %3</p>")
        .arg(details)
        .arg(page)
        .arg(pages);
}

} // namespace

void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer,
                    const PrintHeading& heading) {
    const qreal width = printer.width(), height = printer.height();
    const auto header = Laid(RowHtml(ErrorList::headerText(ErrorList::TypeColumn),
                                     ErrorList::headerText(ErrorList::ErrorColumn), true),
                             printer, width);
    // The title's height does not depend on the page numbers' digits enough to matter: it is laid
    // out once with the largest.
    const qreal top = Laid(TitleHtml(heading, 9999, 9999), printer, width)->size().height() +
                      header->size().height();

    std::vector<std::unique_ptr<QTextDocument>> laidRows;
    for (const ErrorList::Row& row : rows.rows())
        laidRows.push_back(Laid(RowHtml(row.type, row.error, false), printer, width));

    // Pages: the rows each page holds, a row that does not fit moving to the next page whole.
    std::vector<std::vector<QTextDocument*>> pages(1);
    qreal used = top;
    for (const auto& row : laidRows) {
        const qreal rowHeight = row->size().height();
        if (used + rowHeight > height && !pages.back().empty()) {
            pages.emplace_back();
            used = top;
        }
        pages.back().push_back(row.get());
        used += rowHeight;
    }

    QPainter painter(&printer);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        const auto title =
            Laid(TitleHtml(heading, int(page + 1), int(pages.size())), printer, width);
        title->drawContents(&painter);
        painter.translate(0, title->size().height());
        header->drawContents(&painter);
        painter.translate(0, header->size().height());
        for (QTextDocument* row : pages[page]) {
            row->drawContents(&painter);
            painter.translate(0, row->size().height());
        }
        painter.restore();
    }
}

} // namespace quillon
