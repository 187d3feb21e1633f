#pragma once

#include "run/RunRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace quillon {

// A value of a bill that differs between two runs, or, for a bill added or removed, its amounts.
struct ValueChange {
    QString element;
    QString before; // empty for a bill added
    QString after;  // empty for a bill removed
};

// A bill that came in, went out or changed since the last run.
struct BillChange {
    enum Change { Added, Removed, Changed };
    Change change;
    QString kind;    // the kind's key
    QString caption; // the kind's section caption (its key, for a kind no longer written)
    QString entry;   // "voucher 1234"
    QString name;    // "B No.PB12 Dated:2014-04-01 of ABC MEDICALS BANGALORE", as the file names it
    QList<ValueChange> values;
};

// A figure of the summary, before and after.
struct FigureChange {
    QString label; // the summary label's name
    QString caption;
    QString before;
    QString after;
    bool changed() const { return before != after; }
};

// What a run changed against the record of the last run of the month.
struct RunChanges {
    enum Status { FirstRun, Unreadable, Compared };
    Status status = FirstRun;
    QString problem; // why the record cannot be read
    QString previousDataFile;
    QDateTime previousTime;
    QList<BillChange> bills;     // in the kinds' order; within a kind, added and changed in the
                                 // new run's order, then the removed in the old run's
    QList<FigureChange> figures; // every figure, in the window's order
    // Counts of the bill changes: added, removed, changed.
    int count(BillChange::Change change) const;
    bool anyFigureChanged() const;
};

// Follows a run's bills as they are written against the record of the last run of the month, so
// that only that record's index is held, not this run's bills too: a bill whose line is the same
// costs a look-up; only a changed or removed bill's values are read again from the record.
class ChangeTracker {
public:
    // The record of the last run: nullopt where there is none, or none readable (the problem).
    ChangeTracker(std::optional<RunRecord> before, const QString& problem,
                  const QList<const ReturnKind*>& kinds);
    void addBill(const ReturnKind& kind, const RecordSource& source, const QStringList& values,
                 const BillLine& line);
    // The changes, the summary's figures compared too; the removed bills are those not met again.
    // Closes the last run's record, before the files are put in place.
    RunChanges finish(const VatSummary& summary);

private:
    // A bill of the new run whose values differ from those recorded under its key.
    struct Changed {
        qsizetype place;              // in the last run's index
        qsizetype change;             // among m_changes.bills
        QStringList elements, values; // as the new run writes them
    };
    void unreadable(const QString& problem);
    // Reads the last run's record once more for the lines of the bills changed and of those gone:
    // the changed ones get their values before and after, the gone ones follow as removed, in the
    // record's order. False (and the record unreadable) where a line cannot be read again.
    bool readAgain();

    std::optional<RunRecord> m_before;
    QFile m_file; // the last run's record, to read bills' values again
    QList<const ReturnKind*> m_kinds;
    RunChanges m_changes;
    std::vector<Changed> m_changed; // in the order of m_changes.bills
};

// A time of a record as the views show it, in local time: "24/12/2026 16:25".
QString RecordTimeText(const QDateTime& time);

// One line for the window's note and the text report: "Since the run of 20/12/2026 10:15: 1 bill
// added, 1 removed, 2 changed; 3 figures changed." ("... of data file X ..." where the last run was
// of another data file), or why there is nothing to compare with.
QString ChangesLine(const RunChanges& changes, const QString& dataFile);

// A bill's change in words: "changed: voucher 1005, B No.HH5 Dated:2014-04-11 of Hubli Health
// Care HUBLI: TaxCh from 150.006 to 150.01", "added: cash bill 12, Inv No.C12 Dated:2014-04-07 of
// CASH SALES: NetVal 500, TaxCh 20".
QString BillChangeText(const BillChange& bill);
// A figure before and after: "Input Vat (+): from 150.01 to 160.01", "Net VAT: 12.00, unchanged".
QString FigureChangeText(const FigureChange& figure);

// "The month folder ... held the files of data file A, written 20/12/2026 10:15; those of B have
// replaced them.", said once the run's files are in place; empty where the last run was of the
// same data file or there is none.
QString ReplacedFilesText(const std::optional<RunRecord>& before, const QString& dataFile,
                          const QString& monthFolder);

} // namespace quillon
