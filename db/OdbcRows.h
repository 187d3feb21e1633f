#pragma once

#include "db/RowSource.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

namespace quillon {

// The rows of a query run through Qt's ODBC driver, which has received the whole result before
// the first row.
class OdbcRows final : public RowSource {
public:
    explicit OdbcRows(QSqlQuery&& query);

    bool next() override { return m_query.next(); }
    int columnCount() const override { return m_columns.count(); }
    QString columnName(int column) const override { return m_columns.fieldName(column); }
    QMetaType::Type columnType(int column) const override;
    QVariant value(int column) const override { return m_query.value(column); }
    std::optional<QByteArrayView> bytes(int column) const override;
    bool isNull(int column) const override { return m_query.isNull(column); }
    int rowCount() const override { return m_query.numRowsAffected(); }

private:
    QSqlQuery m_query;
    QSqlRecord m_columns; // fetched once: Qt rebuilds it on every call of record()
    mutable std::vector<QByteArray> m_bytes; // the values last read as bytes, by column
};

} // namespace quillon
