#include "run/GenerationRun.h"

#include "base/ErrorList.h"
#include "base/Messages.h"
#include "base/MonthCode.h"
#include "base/QuillonError.h"
#include "base/StopSignals.h"
#include "db/DataFileSelection.h"
#include "db/DbSession.h"
#include "month/StagedMonth.h"
#include "returns/ReturnContext.h"
#include "returns/ReturnGenerator.h"
#include "returns/ReturnPaths.h"
#include "returns/SchemasAhead.h"
#include "run/ChangeTracker.h"
#include "run/SummaryOfFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <optional>

namespace quillon {

GenerationResult GenerateReturns(DbSession& session, const RunRequest& request, ErrorList& errors,
                                 Messages& messages, const ShowSummary& show,
                                 const RunProgress& progress,
                                 const QList<const ReturnKind*>& kinds) {
    std::optional<StagedMonth> staged;
    try {
        staged.emplace(request.programFolder, MonthCode(request.month));
    } catch (...) {
        // The snapshot begun for this run as its data file was opened is this run's alone: the
        // next one reads the books as they are by then.
        session.EndTransaction();
        throw;
    }
    StagedMonth& month = *staged;
    GenerationResult result{PerKind<ReturnOutcome>(kinds), InitialSummary()};
    QString replaced; // whose files this run's replace, where another data file's
    try {
        session.UseDataFile(request.dataFile);
        // The last run's record is read while the lists' connections open and the server works
        // on the first lists.
        std::future<RecordRead> reading =
            std::async(std::launch::async, ReadRunRecord, month.monthFolder());
        if (show) {
            QList<Figure> reset;
            for (const SummaryField& field : SummaryFields())
                if (field.resetAtStart)
                    reset << field.figure;
            show(ResetSummary(), reset);
        }
        errors.clear();

        ReturnContext context{request.month,
                              request.companyTin,
                              request.startYear,
                              request.programFolder,
                              month.stagingFolder(),
                              session,
                              errors,
                              messages};
        context.schemaFolder = request.schemaFolder;
        RunRecordWriter record(month.stagingFolder(), request.dataFile,
                               QDateTime::currentDateTimeUtc());
        PerKind<TaxTotal> totals(kinds);
        if (show)
            context.onTotal = [&show, &totals](const ReturnKind& kind, const TaxTotal& total) {
                totals[kind] = total;
                show(VatFigures(totals), {FigureOf(kind.vatFigure)});
            };
        if (progress)
            context.onProgress = [&progress, &request](const ReturnKind& kind, int done, int of) {
                progress(ReturnFileName(MonthCode(request.month), kind), done, of);
            };
        // The queries follow the context: where progress is shown, each list's count comes first.
        QStringList queries;
        for (const auto& [kind, file] : result.files)
            queries << QueriesOf(*kind, context);
        session.BeginSnapshot(queries);
        result.listsThroughOdbc = session.listsThroughOdbc();
        SchemasAhead schemas(kinds, context);
        context.schemaOf = [&schemas](const ReturnKind& kind) { return schemas.take(kind); };
        RecordRead before = reading.get();
        replaced = ReplacedFilesText(before, request.dataFile, month.monthFolder());
        ChangeTracker changes(std::move(before), kinds);
        BillLine line; // one buffer for every bill's line
        context.onRecord = [&record, &changes, &line](const ReturnKind& kind,
                                                      const RecordSource& source,
                                                      const QStringList& values) {
            line.make(kind, source, values);
            record.addBill(kind, line);
            changes.addBill(kind, source, values, line);
        };
        for (auto& [kind, file] : result.files)
            file = kind->generate(context);
        session.EndTransaction();
        result.summary = SummaryOf(result.files);
        record.finish(result.summary);
        result.changes = changes.finish(result.summary);
        StopIfAskedAtLastChance(); // the last chance to leave the month folder as it was
    } catch (const QuillonError& error) {
        session.EndTransaction();
        throw error.withDescription(error.description().trimmed() + QLatin1Char('\n') +
                                    MonthFolderUnchanged(month.monthFolder()));
    }
    QList<std::pair<QString, bool>> written;
    for (const auto& [kind, file] : result.files)
        written.append({ReturnFileName(MonthCode(request.month), *kind), !file.path.isEmpty()});
    // The record is kept even for a month with nothing to write (its folder holds the record
    // alone), so that the next run of the month compares with this one.
    written.append({kRunRecordName, true});
    // Whatever stands where the record goes was read as an unreadable record: it is kept aside.
    month.commit(written, {kRunRecordName});
    // Said once it is so: a run that fails replaces nothing.
    if (!replaced.isEmpty())
        messages.information(replaced);
    return result;
}

} // namespace quillon
