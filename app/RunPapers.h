#pragma once

#include "app/PrintPreview.h"
#include "app/ShownResults.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace quillon {

class ErrorList;
class Messages;

// The papers of what the window shows, printed, previewed and saved: the error list with the
// summary, the tally and the changes after its rows, as PDF or CSV, and the changes on their own.
// Each is proposed in the month folder under the data file and month of the run it belongs to,
// whatever is chosen since; a file that cannot be written is said in a message box, one that was
// written in the note.
class RunPapers {
public:
    // What the papers ask of the window as they are made.
    struct Window {
        std::function<PrintHeading()> chosen; // the data file and month chosen now, as a heading
        std::function<int()> chosenMonth;     // 1 to 12
        std::function<QString()> summaryHtml; // the summary as the window shows it
        std::function<void(const QString&)> note;
    };
    RunPapers(const ErrorList& rows, const ShownResults& shown, QString programFolder,
              Messages& messages, Window window);

    // The error list under its title block, as the Print button's preview prints it.
    void printErrors(QPagedPaintDevice& printer) const;
    bool saveErrorsCsv(const QString& path);
    bool saveErrorsPdf(const QString& path);
    // The changes since the last run under the same title block, as Changes...' Print... prints
    // them.
    void printChanges(QPagedPaintDevice& printer) const;
    bool saveChangesPdf(const QString& path);
    // Where the error list is proposed to go: <data file>-<MM>-errors.<extension> in the month's
    // folder where it exists, else in the program folder, the data file and month being the run's
    // whose rows the list holds (else the chosen ones); a character that a file name cannot hold
    // becomes _.
    QString proposedListPath(const QString& extension) const;
    // The same for another paper of the run: <data file>-<MM>-<paper>.<extension>.
    QString proposedPaperPath(const char* paper, const QString& extension) const;

    // The previews and the file dialogue, over a window of the program's.
    void previewErrors(QWidget* over);
    void previewChanges(QWidget* over);
    void chooseCsvFile(QWidget* over);

private:
    // A paper as a PDF file; the note or a message says how it went.
    bool savePaperPdf(const QString& path, const char* paper, const QString& what,
                      const PaintPages& paint);
    static QString PrintedAt();

    const ErrorList& m_rows;
    const ShownResults& m_shown;
    QString m_programFolder;
    Messages& m_messages;
    Window m_window;
};

} // namespace quillon
