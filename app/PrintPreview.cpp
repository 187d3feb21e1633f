#include "app/PrintPreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QToolBar>

namespace quillon {

void ShowPrintPreview(QWidget* parent, const QString& name, const QString& docName,
                      const QString& proposedPdf, const PaintPages& paint,
                      const std::function<void(const QString&)>& savePdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(name);
    preview.setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + docName);
    // Readable at once: the page's width fills a preview of most of the screen.
    preview.resize(preview.screen()->availableGeometry().size() * 0.8);
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    // A PDF file straight from the preview, proposed where the paper belongs (the print dialog
    // would propose it in its own folder).
    if (auto* tools = preview.findChild<QToolBar*>()) {
        QAction* pdf = tools->addAction(QStringLiteral("Save as PDF..."));
        pdf->setObjectName(QStringLiteral("SaveAsPdf"));
        // The tool bar's buttons take no focus: its two actions answer their keys instead.
        pdf->setShortcut(QKeySequence::Save);
        for (QAction* action : tools->actions())
            if (action->text().remove(QLatin1Char('&')) == QLatin1String("Print"))
                action->setShortcut(QKeySequence::Print);
        QObject::connect(pdf, &QAction::triggered, &preview, [&] {
            const QString path =
                QFileDialog::getSaveFileName(&preview, QCoreApplication::applicationName(),
                                             proposedPdf, QStringLiteral("PDF files (*.pdf)"));
            if (!path.isEmpty())
                savePdf(path);
        });
    }
    preview.exec();
}

QString SavePdf(const QString& path, const QString& title, const PaintPages& paint) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QPdfWriter pdf(&file);
        pdf.setResolution(QPrinter(QPrinter::HighResolution).resolution());
        pdf.setTitle(title);
        paint(pdf);
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace quillon
