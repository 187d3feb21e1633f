#pragma once

#include "base/WaitLimits.h"
#include "db/DataSourceSettings.h"
#include "db/DriverParameters.h"
#include "db/RowSource.h"
#include "db/StreamRows.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

class StreamConnection;

// The login the list connections share with the session's ODBC connection.
struct ListLogin {
    QString odbcConnectionString; // of the session's open connection, whose route the lists take
    QString password;
    WaitLimits limits;
    DataSourceSettings source;
};

// The connections of a run's lists (docs/design.md, "The connections"): libpq connections of their
// own on the data file, in one read-only snapshot, the planned lists sent ahead of their turn, each
// list handed its own rows as the server sends them. Where they cannot be used, nothing of them is
// opened and throughOdbc says why: the lists then go through the session's ODBC connection.
class ListConnections {
public:
    ListConnections();
    ~ListConnections();
    ListConnections(const ListConnections&) = delete;
    ListConnections& operator=(const ListConnections&) = delete;

    // For the session's connection just opened: those of the connection before are closed.
    void follow(ListLogin login);
    // Opens the connections in the background and begins the run's snapshot on them, so that
    // they are ready when the run asks for its lists; a connection that fails says so then.
    // Connections prepared and not used since are kept, with their snapshot: a run prepares them
    // as it begins, and one that fails ends them (rollback).
    // The queries given (the session's own first, in their order) are sent on them once the
    // snapshot is begun, one a connection, so that the server answers them side by side.
    void prepare(const QStringList& ahead = {});
    // Closes them (waiting for those still being opened).
    void drop();

    // Begins the snapshot on the lists' connections (ending one begun before, unless prepare
    // began it and it is not used yet), with the planned lists in their order, which are sent at
    // once; false where the lists go through the ODBC connection. Throws where the server does not
    // confirm the snapshot.
    bool begin(const QStringList& planned);
    // The rows of one list, on the connection it was sent ahead on or an idle one; nullptr where
    // the lists go through the ODBC connection.
    std::unique_ptr<RowSource> open(const QString& sql);
    // The rows of a query of the session's own (the data files, the company record), on the
    // first connection, in the run's snapshot, before any list; nullptr where the lists go
    // through the ODBC connection, or the first connection is busy. A query that fails ends the
    // snapshot, so that the run begins its own.
    std::unique_ptr<RowSource> query(const QString& sql);
    // Ends their transactions (nothing was written) by closing the connections that hold one, and
    // gives up the planned lists.
    void rollback();

    // Why the lists go through the ODBC connection; empty where they do not (or not yet known).
    const QString& throughOdbc() const { return m_odbcLists; }

private:
    struct Opened {
        std::optional<ListRoute> route; // none where the driver could not be asked
        std::unique_ptr<StreamConnection> stream;
        std::unique_ptr<StreamConnection> ahead; // none where the server refused a second one
        QString refused; // the reason where the server refused both, or the driver's question
        std::optional<QString> begun; // the snapshot begun on them, its id where exported
        bool unconfirmed; // the server did not confirm it: they are opened again as the run asks
        QStringList sent; // the queries sent ahead on them, in their order
    };
    const ListRoute& route();
    void arrived();
    StreamConnection* opened();
    StreamConnection* stream();
    void openAhead(const QString& snapshot);
    std::vector<StreamConnection*> streams() const;
    StreamConnection* connectionFor(const QString& sql);
    void sendAhead();
    void receiveAhead();
    StreamRows::ErrorOf errorOf(const QString& sql) const;
    bool planned(const QString& sql) const;
    void reach(const QString& sql);

    ListLogin m_login;
    std::optional<ListRoute> m_route;           // of the login's connection, asked of its driver
    QString m_odbcLists;                        // why the lists go through ODBC, if they do
    std::unique_ptr<StreamConnection> m_stream; // opened by the first list read as it comes
    std::unique_ptr<StreamConnection> m_ahead;  // the second, in m_stream's snapshot
    std::deque<QString> m_planned;              // the queries still to come, in their order
    // An answer received whole ahead of its turn, which freed its connection for the next.
    struct Received {
        QString sql;
        std::unique_ptr<StreamRows> rows;
    };
    std::optional<Received> m_received;
    std::future<Opened> m_coming;   // m_stream and m_ahead, being opened
    std::optional<QString> m_begun; // the snapshot prepare began on them, until it is used
};

} // namespace quillon
