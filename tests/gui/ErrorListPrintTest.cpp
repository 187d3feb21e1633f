#include "app/ErrorListPrinter.h"
#include "base/ErrorList.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PrintToPdf(const quillon::ErrorList& rows, const QTemporaryDir& dir) {
    const QString pdf = dir.filePath(QStringLiteral("errors.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    quillon::PrintErrorList(rows, printer);
    return pdf;
}

} // namespace

TEST(ErrorListPrintTest, ThePdfHoldsEveryRowInFull) {
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Purchase Within State"));
    rows.AddErrorRow(
        QStringLiteral("B No.1234 Dated:2014-04-05 of ABC MEDICALS BANGALORE omitted due "
                       "to basic amount being less than Rs.1"));
    rows.setErrorType(QStringLiteral("Sales Within State"));
    rows.AddErrorRow(
        QStringLiteral("<InvNo> 3 Reason :\nElement 'InvNo': [facet 'maxLength'] & more\n"));

    QTemporaryDir dir;
    const QString text = Output("pdftotext", {"-layout", PrintToPdf(rows, dir), "-"});
    const QString flat = text.simplified();
    for (const char* expected :
         {"Validation Errors", "Type", "Error", "Purchase Within State", "Sales Within State",
          "B No.1234 Dated:2014-04-05", "ABC MEDICALS", "omitted due", "less than Rs.1",
          "<InvNo> 3 Reason :", "Element 'InvNo': [facet 'maxLength'] & more"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_FALSE(flat.contains("Code")) << "the hidden column is not printed";
}

TEST(ErrorListPrintTest, ALongListRunsOverPages) {
    quillon::ErrorList rows;
    rows.setErrorType(QStringLiteral("Sales Within State"));
    for (int i = 1; i <= 150; ++i)
        rows.AddErrorRow(
            QStringLiteral("Inv No.%1 Dated:2014-04-05 omitted due to basic amount being "
                           "less than Rs.1")
                .arg(i));
    QTemporaryDir dir;
    const QString pdf = PrintToPdf(rows, dir);
    const QString info = Output("pdfinfo", {pdf});
    const int pages =
        info.section(QStringLiteral("Pages:"), 1).trimmed().section('\n', 0, 0).toInt();
    EXPECT_GE(pages, 2) << info.toStdString();
    const QString text = Output("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Inv No.1 ") && text.contains("Inv No.150 "));
    EXPECT_GE(text.count("Sales Within State"), 150);
    // The header row repeats on every page.
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("Type\\s+Error"))), pages);
}
