#pragma once

#include "returns/ReturnOutcome.h"
#include "run/RunChanges.h"
#include "run/VatSummary.h"

#include <functional>
#include <optional>

namespace quillon {

class DbSession;
class ErrorList;
class Messages;
struct CompanySelection;

inline const QString kOver = QStringLiteral("OVER");
inline const QString kIncorrectTinCanNotProceed = QStringLiteral("INCORRECT TIN CAN NOT PROCEED");

// Why a run may not start for the chosen data file's company values, or nullopt. The company
// record must have been read for this very data file, and its TIN must be correct.
std::optional<QString> RunRefusal(const CompanySelection& company);

// Why no run can start in a program folder, or nullopt: the schemas its files are checked against
// must all be there. The text names the schema folder and the files it lacks.
std::optional<QString> SchemasRefusal(const QString& programFolder);

// Shows the named figures of a summary: the run calls it as it resets the summary, and again with
// each file's VAT total as soon as the file is written.
using ShowSummary = std::function<void(const VatSummary& summary, const QList<Figure>& figures)>;

// Told, now and then while a file is written, its name and how many bills of its list are done,
// of how many (-1 where that is not known).
using RunProgress = std::function<void(const QString& fileName, int done, int of)>;

struct RunRequest {
    int month;        // 1 to 12
    QString dataFile; // as listed
    QString companyTin;
    int startYear; // of the financial year: RetPerdEnd in every file
    QString programFolder;
    QString schemaFolder = {};                    // empty: the XSD folder of the program folder
    QList<const ReturnKind*> kinds = FileKinds(); // the files to write, in order
};

struct RunResult {
    PerKind<ReturnOutcome> files; // in the order they were written
    VatSummary summary;
    RunChanges changes = {}; // against the last run of the month whose files it replaced
    // Why the lists were read through the ODBC connection rather than libpq; empty where not.
    QString listsThroughOdbc = {};
};

// The generation run: holds the month folder's lock, reconnects read-only to the data file, clears
// the error list, writes and validates the four upload files in order from one read-only snapshot
// of the books, puts them in place together, and works out the summary. `show` gets the summary as
// the run resets it (in the fields SummaryFields marks), before the first generator. The caller
// shows the final summary and then "OVER". With the files the run keeps its record (the data file,
// the time, the summary, each bill), and compares it with the record the month folder holds: the
// result's changes. Where that record is of another data file, a message says so before the run
// begins. Errors of the books, the files or the schemas end the
// run with a QuillonError whose text says that the month folder was not changed.
RunResult GenerateReturns(DbSession& session, const RunRequest& request, ErrorList& errors,
                          Messages& messages, const ShowSummary& show = {},
                          const RunProgress& progress = {});

} // namespace quillon
