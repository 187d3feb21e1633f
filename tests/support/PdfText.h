#pragma once

#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A printout is read back with poppler's pdftotext and pdfinfo, Linux programs that a test built
// for Windows cannot start: there the test ends at this point, skipped.
#ifdef _WIN32
#define SKIP_WHERE_NO_PDF_READER()                                                                 \
    GTEST_SKIP() << "the PDF is read with poppler's tools, which run on Linux only"
#else
#define SKIP_WHERE_NO_PDF_READER() static_cast<void>(0)
#endif

// What a program printed on its standard output.
inline QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints into a PDF file in the folder, with a printer of the printing code's own resolution.
inline QString PrintedPdf(const QTemporaryDir& dir, const std::function<void(QPrinter&)>& print) {
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    print(printer);
    return pdf;
}

// The text of a PDF file (pages first to last, all where none is given), as laid out on its pages:
// what a user copies from it.
inline QString PdfText(const QString& pdf, int first = 0, int last = 0) {
    QStringList arguments{QStringLiteral("-layout")};
    if (first > 0)
        arguments << "-f" << QString::number(first) << "-l" << QString::number(last);
    return Output(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}
