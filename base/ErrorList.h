#pragma once

#include "base/FileRecord.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <memory>

namespace quillon {

class ErrorRowSpool;

// The validation error list: one row per left-out bill or failing element, in the order the
// problems are met. It is the grid's model, so generators and validation append rows without a
// window. Columns: 0 "Code" (always empty), 1 "Type", 2 "Error". A validation row also carries the
// record of the file it comes from; its tooltip names it.
class ErrorList : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QString type;
        QString error;
        std::shared_ptr<const FileRecord> record; // null for a row that is not of a file's record
        QString hint = {}; // a validation row's: what the schema accepts and the file holds
        bool operator==(const Row&) const = default;
    };

    enum Column { CodeColumn = 0, TypeColumn = 1, ErrorColumn = 2, ColumnCount = 3 };

    using QAbstractTableModel::QAbstractTableModel;

    // The section caption of the generator that is running; every added row carries it.
    const QString& errorType() const { return m_errorType; }
    void setErrorType(const QString& type) { m_errorType = type; }

    // Appends one row with the current error type, the message and the record it comes from.
    void AddErrorRow(const QString& message, std::shared_ptr<const FileRecord> record = {},
                     const QString& hint = {});
    // Appends one row with its own type (a generator's rows for bills it left out).
    void addRow(const QString& type, const QString& message);
    // Removes every row, leaving the header only.
    void clear();
    // Makes the list hold the rows of another that only grows (that of a run on another thread,
    // followed from empty): appends what it lacks; a shorter list is taken whole.
    void follow(const QList<Row>& rows);

    const QList<Row>& rows() const { return m_rows; }
    // Sends every row added from now on to the spool instead of holding it, for a front end that
    // prints the rows once the run is over.
    void spoolTo(ErrorRowSpool* spool) { m_spool = spool; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString headerText(int column);

private:
    void append(Row row);

    QString m_errorType;
    QList<Row> m_rows;
    ErrorRowSpool* m_spool = nullptr;
};

} // namespace quillon
