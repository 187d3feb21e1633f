#pragma once

#include "db/StreamRows.h"

#include <QString>
#include <memory>

namespace quillon {

// A second connection to the data file, through libpq, on which a run reads its lists while the
// server still produces them, inside the run's one transaction.
class StreamConnection {
public:
    // Connects; a connection refused throws QuillonError with libpq's reason (never the password).
    StreamConnection(const QString& connectionString, const QString& password);
    ~StreamConnection();
    StreamConnection(const StreamConnection&) = delete;
    StreamConnection& operator=(const StreamConnection&) = delete;

    bool inTransaction() const { return m_inTransaction; }
    // Begins a read-only repeatable-read transaction.
    void begin(const StreamRows::ErrorOf& errorOf);
    // The rows of a query, read as they come; the rows of the query before must have been read or
    // dropped.
    std::unique_ptr<StreamRows> query(const QString& sql, StreamRows::ErrorOf errorOf);
    // Ends the transaction: nothing was written.
    void rollback();

private:
    pg_conn* m_connection = nullptr;
    bool m_inTransaction = false;
};

} // namespace quillon
