/*
 * Holds the error rows and serves them to Qt views as a read-only table. Both ways of adding a row
 * end in append, which hands the row to the spool if one is set and otherwise inserts it between
 * the model's begin and end calls, so that attached views stay in step. follow catches up with
 * another list by comparing row counts, and clear empties the list through a model reset.
 */
#include "base/ErrorList.h"

#include "base/ErrorRowSpool.h"

namespace quillon {

void ErrorList::AddErrorRow(const QString& message, std::shared_ptr<const FileRecord> record,
                            const QString& hint) {
    append({m_errorType, message, std::move(record), hint});
}

void ErrorList::addRow(const QString& type, const QString& message) {
    append({type, message, nullptr});
}

void ErrorList::append(Row row) {
    // A spooled row never enters m_rows, so rowCount and rows() leave it out and views get no
    // signal.
    if (m_spool) {
        m_spool->add(row);
        return;
    }
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows.append(std::move(row));
    endInsertRows();
}

void ErrorList::follow(const QList<Row>& rows) {
    // A shorter list cannot be a continuation of the rows held, so views are told to start afresh.
    if (rows.size() < m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    if (rows.size() == m_rows.size())
        return;
    // The range is inclusive: with 3 rows held and 5 given, rows 3 to 4 are announced and mid(3)
    // supplies them.
    beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
    m_rows.append(rows.mid(m_rows.size()));
    endInsertRows();
}

void ErrorList::clear() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int ErrorList::rowCount(const QModelIndex& parent) const {
    // Rows of a table have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ErrorList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ErrorList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::ToolTipRole)
        // Given as escaped rich text: a value of the file that looks like markup stays text.
        return row.record ? QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
                                    .arg(RecordLine(*row.record).toHtmlEscaped()) +
                                (row.hint.isEmpty()
                                     ? QString()
                                     : QStringLiteral("<p>%1</p>").arg(row.hint.toHtmlEscaped()))
                          : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TypeColumn:
        return row.type;
    case ErrorColumn:
        return row.error;
    default:
        return QString();
    }
}

QVariant ErrorList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return headerText(section);
}

QString ErrorList::headerText(int column) {
    switch (column) {
    case CodeColumn:
        return QStringLiteral("Code");
    case TypeColumn:
        return QStringLiteral("Type");
    case ErrorColumn:
        return QStringLiteral("Error");
    default:
        return {};
    }
}

} // namespace quillon
