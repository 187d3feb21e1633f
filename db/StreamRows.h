#pragma once

#include "db/RowSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace quillon {

class QuillonError;

// A row taken in ahead, held in its own bytes rather than as libpq's result of about 3 KiB: each
// column's text ends at its offset in the bytes; a NULL column is empty and marked.
struct ReceivedRow {
    QByteArray text;
    std::vector<int> ends;
    std::vector<bool> nulls;
};

// What the client has taken of a query's answer before its rows are read, in order: libpq's
// results where they begin a statement's rows or end a statement, the rows after a statement's
// first as ReceivedRow. Then whether they are the whole answer, and whether a setting reported at
// its end had changed (the reason, as checkSettings gives it).
struct ReceivedAnswer {
    struct Item {
        pg_result* result = nullptr; // else the row
        ReceivedRow row;
    };
    std::deque<Item> results;
    long long held = 0;     // bytes
    bool rowsBegun = false; // a statement's first row is among the results
    bool whole = false;
    bool refused = false; // a statement of it failed: what follows is left for its turn
    std::optional<QString> settingChanged;
};

// The rows of a query read through libpq in single-row mode: each row is taken from the socket as
// the client reaches it while the server still sends the rest, so that the client holds one row at
// a time however many the query returns. The client waits for the server until the statement's
// deadline, or until a stop is asked, and then cancels the statement on the server: a limit holds
// even where the server's own was lifted, and a stop never waits for the query.
class StreamRows final : public RowSource {
public:
    using ErrorOf = std::function<QuillonError(const QString& reason)>;
    using Deadline = std::chrono::steady_clock::time_point;
    // Reads the rows of the query just sent on the connection in single-row mode, after the
    // results of the given number of statements sent before it in the same text, which are
    // dropped; a statement that the server refuses throws at once, through errorOf.
    // Results already received come first; where they are the whole answer, the connection is
    // not read again (it may be at work on another query by then).
    StreamRows(pg_conn* connection, ErrorOf errorOf, int leading, Deadline deadline,
               ReceivedAnswer received = {});
    ~StreamRows() override;
    StreamRows(const StreamRows&) = delete;
    StreamRows& operator=(const StreamRows&) = delete;

    bool next() override;
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names[size_t(column)]; }
    QMetaType::Type columnType(int column) const override;
    QVariant value(int column) const override;
    std::optional<QByteArrayView> bytes(int column) const override;
    bool isNull(int column) const override;
    int rowCount() const override { return -1; }

    // Stops the query where it is, reading and dropping what the server still sends, so that the
    // connection can serve the next statement.
    void abandon();
    // Called now and then while the rows are read, so that the other connections' answers can be
    // taken in meanwhile.
    void whileRead(std::function<void()> meanwhile) { m_meanwhile = std::move(meanwhile); }

private:
    pg_result* nextResult(); // waits within the deadline; throws on a stop or past the deadline
    [[noreturn]] void fail(pg_result* result);
    void checkSettings();
    void describe(const pg_result* result);
    QByteArrayView text(int column) const; // of the row, NULL or not
    void finish();                         // reads the results left until the end of the query

    pg_conn* m_connection;
    ErrorOf m_errorOf;
    Deadline m_deadline;
    pg_result* m_row = nullptr;
    std::optional<ReceivedRow> m_receivedRow; // the row, where it was taken in ahead
    pg_result* m_pending = nullptr; // the first row, read to learn the columns before next()
    std::vector<QString> m_names;
    std::vector<unsigned> m_types; // the server's type of each column
    bool m_done = false;
    ReceivedAnswer m_received;
    std::function<void()> m_meanwhile;
    int m_rowsRead = 0;
};

// Asks the server to cancel the statement that a connection runs.
void CancelStatement(pg_conn* connection);

// Takes in what the server has sent of the answer to the query under way on the connection,
// without waiting, while the results held stay within mostBytes; true once the whole answer is
// held. An answer with a statement the server refused is never whole: its failure is the turn's.
bool ReceiveAvailable(pg_conn* connection, ReceivedAnswer& received, long long mostBytes);

} // namespace quillon
