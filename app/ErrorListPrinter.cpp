#include "app/ErrorListPrinter.h"

#include "app/ControlTable.h"
#include "base/ErrorList.h"

#include <QTextDocument>

namespace quillon {

namespace {

QString Cell(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

void PrintErrorList(const ErrorList& rows, QPagedPaintDevice& printer) {
    QString html = QStringLiteral("<h2>Validation Errors</h2>"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"100%\"><thead><tr>");
    for (int column : {ErrorList::TypeColumn, ErrorList::ErrorColumn})
        html += QStringLiteral("<th bgcolor=\"%1\" align=\"left\" width=\"%2%\">%3</th>")
                    .arg(kGridHeaderColour.name())
                    .arg(column == ErrorList::TypeColumn ? 30 : 70)
                    .arg(Cell(ErrorList::headerText(column)));
    html += QStringLiteral("</tr></thead>");
    for (const ErrorList::Row& row : rows.rows())
        html += QStringLiteral("<tr><td valign=\"top\">%1</td><td valign=\"top\">%2</td></tr>")
                    .arg(Cell(row.type), Cell(row.error));
    html += QStringLiteral("</table>");

    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

} // namespace quillon
