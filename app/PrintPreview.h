#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace quillon {

// What a printout prints onto a printer or a PDF file.
using PaintPages = std::function<void(QPagedPaintDevice&)>;

// The preview of a printout, readable at once (the page's width fills it), titled and named
// docName (the name the print dialog proposes), with Print (Ctrl+P) and Save as PDF... (Ctrl+S),
// which proposes proposedPdf and hands the path chosen to savePdf. Its object name is name.
void ShowPrintPreview(QWidget* parent, const QString& name, const QString& docName,
                      const QString& proposedPdf, const PaintPages& paint,
                      const std::function<void(const QString&)>& savePdf);

// Prints into a PDF file, written whole or not at all (the file is put in place once the document
// is complete); the reason where it cannot be written, else empty.
QString SavePdf(const QString& path, const QString& title, const PaintPages& paint);

} // namespace quillon
