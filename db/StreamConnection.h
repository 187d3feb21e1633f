#pragma once

#include "base/WaitLimits.h"
#include "db/DriverParameters.h"
#include "db/StreamRows.h"

#include <QString>
#include <memory>
#include <optional>

namespace quillon {

// A connection to the data file through libpq, on which a run reads its lists while the server
// still produces them, inside the run's one transaction. A query can be sent ahead of its turn,
// so that the server works on it while the client is still busy with another connection's rows.
// Every query goes in one round trip with the session settings before it (SessionSettings), and
// its rows are read within the statement limit.
class StreamConnection {
public:
    // Connects with exactly these parameters; a connection refused throws QuillonError with
    // libpq's reason (never the password).
    StreamConnection(const LibpqParameters& parameters, const QString& password,
                     const WaitLimits& limits);
    ~StreamConnection();
    StreamConnection(const StreamConnection&) = delete;
    StreamConnection& operator=(const StreamConnection&) = delete;

    bool inTransaction() const { return m_inTransaction; }
    // Runs the settings statement once outside any transaction and reads its row, so that the
    // server has what it looks up at hand when the connection begins; a failure is left for the
    // begin to say.
    void warm();
    // Begins a read-only repeatable-read transaction, in the snapshot that another transaction
    // exported where one is given, and sets the session settings, all in one round trip: the rows
    // are those of the settings statement (its columns isolation and read_only), with the
    // snapshot's own id in a column snapshot where it is exported for another connection. A
    // failure throws through errorOf.
    enum class Snapshot { Kept, Exported };
    std::unique_ptr<StreamRows> begin(const QString& snapshot, const StreamRows::ErrorOf& errorOf,
                                      Snapshot shared = Snapshot::Kept);
    // Whether a query can be sent: none is waiting to be taken, and the rows of the last one taken
    // have been read or dropped.
    bool idle() const;
    // Sends a query, whose rows take() reads; the connection must be idle.
    void send(const QString& sql);
    // The query sent and not yet taken, if any.
    const std::optional<QString>& sent() const { return m_sent; }
    // Takes in what the server has already answered to the query sent, without waiting, up to
    // mostBytes of it; true once the whole answer is in: take() then reads it from memory, and
    // the connection is free for the next query.
    bool receiveSent(long long mostBytes);
    // The rows of the query sent, read as they come; one that the server refuses throws through
    // errorOf.
    std::unique_ptr<StreamRows> take(StreamRows::ErrorOf errorOf);
    // Sends a query and takes its rows.
    std::unique_ptr<StreamRows> query(const QString& sql, StreamRows::ErrorOf errorOf);
    // Stops the query sent and not taken, and drops its rows.
    void drop();

private:
    void sendText(const QString& text, int leading);

    pg_conn* m_connection = nullptr;
    QString m_settings; // the session settings statement
    int m_statementSeconds;
    bool m_inTransaction = false;
    std::optional<QString> m_sent;
    std::optional<QString> m_sendFailure; // libpq's reason where the query could not be sent
    int m_leading = 0;                    // statements sent before the query's own
    ReceivedAnswer m_received;            // of the query sent, taken in before take()
    StreamRows::Deadline m_deadline;
};

} // namespace quillon
