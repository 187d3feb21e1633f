/*
 * Builds one HTML table from a TallyTable: a coloured header row, one row for each line, and a
 * closing row that spans the four columns. The row lambda inserts its cell as it gets it, so
 * captions are escaped before they are passed in.
 */
#include "app/TallyHtml.h"

#include "app/ControlTable.h"

namespace quillon {

QString TallyHtml(const TallyTable& table) {
    // One cell of 52% and three of 16% make up 100%, so figures must hold three entries.
    const auto row = [](const QString& cell, const QString& tag, const QStringList& figures) {
        // The same widths in every table, so that the four line up.
        QString html =
            QStringLiteral("<tr><%1 align=\"left\" width=\"52%\">%2</%1>").arg(tag, cell);
        for (const QString& figure : figures)
            html += QStringLiteral("<%1 align=\"right\" width=\"16%\">%2</%1>").arg(tag, figure);
        return html + QStringLiteral("</tr>");
    };
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"100%\"><tr bgcolor=\"%1\">")
                       .arg(kGridHeaderColour.name());
    // mid(4) drops the four characters of the row's opening tag, which has already been written
    // with its colour.
    html += row(table.caption.toHtmlEscaped(), QStringLiteral("th"),
                {QStringLiteral("Count"), QStringLiteral("Basic"), QStringLiteral("VAT")})
                .mid(4); // the header row's <tr> carries the colour
    for (const TallyLine& line : table.lines)
        html += row(line.caption.toHtmlEscaped(), QStringLiteral("td"),
                    {QString::number(line.count), line.basic, line.vat});
    html += QStringLiteral("<tr><td colspan=\"4\">%1</td></tr></table>")
                .arg(table.labelLine.toHtmlEscaped());
    return html;
}

} // namespace quillon
