#include "cli/CliReport.h"

#include "returns/MonthCode.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillon {

namespace {

const char* const kKinds[] = {"purchase", "debit_note", "sales", "credit_note"};

QHash<QString, QString> LabelMap(const LabelTexts& labels) {
    QHash<QString, QString> map;
    for (const auto& [name, text] : labels)
        map.insert(name, text);
    return map;
}

// A text on lines of its own: a row breaks its lines with CR LF; the parser's reasons end with LF.
// Any other control character is shown escaped.
QString Indented(const QString& text, int width) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        line = Escaped(line);
    }
    return lines.join(QLatin1Char('\n') + QString(width, QLatin1Char(' ')));
}

} // namespace

QString Escaped(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\t')
            shown += QStringLiteral("\\t");
        else if (u == '\r')
            shown += QStringLiteral("\\r");
        else if (u == '\n')
            shown += QStringLiteral("\\n");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            shown += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString TextReport(const CliOutcome& outcome) {
    const QHash<QString, QString> label = LabelMap(outcome.labels);
    QString report = QStringLiteral("Quillon: data file %1, month %2\n\nValidation errors:\n")
                         .arg(Escaped(outcome.dataFile), MonthCode(outcome.month));
    if (outcome.errors.isEmpty())
        report += QStringLiteral("  (none)\n");
    for (const ErrorList::Row& row : outcome.errors)
        report +=
            QStringLiteral("  %1  %2\n").arg(Escaped(row.type), -24).arg(Indented(row.error, 28));

    const auto line = [&](const char* caption, const char* name, const char* caption2,
                          const char* name2) {
        return QStringLiteral("  %1 %2    %3 %4\n")
            .arg(QString::fromLatin1(caption), -15)
            .arg(label.value(QString::fromLatin1(name)), 14)
            .arg(QString::fromLatin1(caption2), -15)
            .arg(label.value(QString::fromLatin1(name2)), 14);
    };
    report += QStringLiteral("\nLocal Purchase / Sales:\n");
    report += line("Input Vat (+)", "lbl_InputVAT_Plus", "Output Vat (+)", "lbl_OutputVAT_Plus");
    report += line("Input Vat (-)", "lbl_InputVAT_Minus", "Output Vat (-)", "lbl_OutputVAT_Minus");
    report += QStringLiteral("  %1 %2\n")
                  .arg(label.value(QStringLiteral("lbl_TaxPayableRefundable")), -15)
                  .arg(label.value(QStringLiteral("lbl_TaxAmt")), 14);
    for (const char* prefix : {"Pur", "Sal"}) {
        const QString p = QString::fromLatin1(prefix);
        report += QStringLiteral("%1: No Of Bills %2, Basic Amt %3, VAT Amt %4\n")
                      .arg(p == QLatin1String("Pur") ? QStringLiteral("URD Purchase")
                                                     : QStringLiteral("URD Sales   "),
                           label.value(QStringLiteral("lbl_%1_URD_NoOfBills").arg(p)),
                           label.value(QStringLiteral("lbl_%1_URD_Basic_Amt").arg(p)),
                           label.value(QStringLiteral("lbl_%1_URD_VAT_Amt").arg(p)));
    }
    report += QStringLiteral("\nMessages:\n");
    for (const QString& message : outcome.messages)
        report += QStringLiteral("  ") + Indented(message, 2) + QLatin1Char('\n');
    return report;
}

QString ProgressLines(const CliOutcome& outcome) {
    QString lines;
    for (std::size_t i = 0; i < outcome.files.size(); ++i) {
        const ReturnOutcome& file = outcome.files[i];
        if (file.path.isEmpty()) {
            lines += QStringLiteral("%1: nothing for the month, no file\n")
                         .arg(QString::fromLatin1(kKinds[i]));
            continue;
        }
        lines += QStringLiteral("%1: %2: %3 records written, %4 bills left out, %5\n")
                     .arg(QString::fromLatin1(kKinds[i]), file.path)
                     .arg(file.records)
                     .arg(file.leftOut)
                     .arg(file.valid.value_or(false) ? QStringLiteral("valid")
                                                     : QStringLiteral("NOT valid"));
    }
    return lines;
}

QByteArray JsonReport(const CliOutcome& outcome) {
    QJsonArray files;
    for (std::size_t i = 0; i < outcome.files.size(); ++i) {
        const ReturnOutcome& file = outcome.files[i];
        files.append(QJsonObject{
            {QStringLiteral("kind"), QString::fromLatin1(kKinds[i])},
            {QStringLiteral("path"), file.path.isEmpty() ? QJsonValue() : QJsonValue(file.path)},
            {QStringLiteral("valid"), file.valid ? QJsonValue(*file.valid) : QJsonValue()},
        });
    }
    QJsonArray errors;
    for (const ErrorList::Row& row : outcome.errors)
        errors.append(
            QJsonObject{{QStringLiteral("type"), row.type}, {QStringLiteral("error"), row.error}});
    QJsonObject summary;
    for (const auto& [name, text] : outcome.labels)
        summary.insert(name, text);
    const QJsonObject object{
        {QStringLiteral("datafile"), outcome.dataFile},
        {QStringLiteral("month"), MonthCode(outcome.month)},
        {QStringLiteral("files"), files},
        {QStringLiteral("errors"), errors},
        {QStringLiteral("summary"), summary},
        {QStringLiteral("messages"), QJsonArray::fromStringList(outcome.messages)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

} // namespace quillon
