#include "db/ListConnections.h"

#include "base/QuillonError.h"
#include "db/ConnectionString.h"
#include "db/QueryError.h"
#include "db/Recordset.h"
#include "db/SessionSettings.h"
#include "db/StreamConnection.h"
#include "db/StreamRows.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quillon {

namespace {

// Why the lists go through the ODBC connection where the server refused theirs.
QString RefusedText(const QString& reason) {
    return QStringLiteral("the server refused the connection of the lists: %1")
        .arg(reason.trimmed());
}

// The route of the run's lists for the open connection: a failure's text never holds the password.
ListRoute RouteOf(const QString& connectionString, const QString& password,
                  const DataSourceSettings& source) {
    try {
        return DriverRoute(connectionString, password, source.keys);
    } catch (const QuillonError& error) {
        throw HidingPassword(error, password);
    }
}

// The lists' first connection. A server at its limit of connections may still count the
// connection that asked the driver a moment ago, until its process has ended: a refusal for that
// reason is tried again for a while before the lists go through the connection the run has.
std::unique_ptr<StreamConnection> OpenFirstList(const LibpqParameters& libpq,
                                                const QString& password, const WaitLimits& limits) {
    using namespace std::chrono;
    for (milliseconds wait(50);; wait *= 2) {
        try {
            return std::make_unique<StreamConnection>(libpq, password, limits);
        } catch (const QuillonError& error) {
            if (!error.description().contains(QLatin1String("too many connections")) ||
                wait > milliseconds(800))
                throw;
        }
        std::this_thread::sleep_for(wait);
    }
}

// Begins a connection's transaction, in the snapshot another connection's transaction exported
// where one is given; the id of its own snapshot where it exports it, else empty.
QString BeginOn(StreamConnection& connection, const QString& snapshot, bool exporting) {
    const Recordset check(connection.begin(
        snapshot,
        [](const QString& reason) {
            return QuillonError(ErrorCode::SnapshotFailed, QStringLiteral("Query"), reason);
        },
        exporting ? StreamConnection::Snapshot::Exported : StreamConnection::Snapshot::Kept));
    ConfirmSnapshot(check);
    return exporting ? check.value(QStringLiteral("snapshot")).toString() : QString();
}

// Begins the run's snapshot on the first connection just opened, exporting it where a second is
// to share it, and returns it (its id where exported). A snapshot the server does not confirm
// closes the connection, so that the run opens and begins it again as it asks and the failure is
// said then.
std::optional<QString> BeginFirst(std::unique_ptr<StreamConnection>& stream, bool exporting) {
    try {
        return BeginOn(*stream, QString(), exporting);
    } catch (const QuillonError&) {
        stream.reset();
        return std::nullopt;
    }
}

// The second connection, begun in the first one's snapshot; closed where it cannot share it,
// leaving the lists to the first.
void JoinSnapshot(std::unique_ptr<StreamConnection>& ahead, const QString& snapshot) {
    try {
        BeginOn(*ahead, snapshot, false);
    } catch (const QuillonError&) {
        ahead.reset();
    }
}

} // namespace

ListConnections::ListConnections() = default;

ListConnections::~ListConnections() {
    drop();
}

void ListConnections::follow(ListLogin login) {
    drop();
    m_route.reset();
    m_login = std::move(login);
}

bool ListConnections::begin(const QStringList& planned) {
    opened();
    if (m_begun) {
        m_received.reset(); // the session's own answer, not asked for
        m_planned.assign(planned.cbegin(), planned.cend());
        if (!m_ahead && m_planned.size() > 1 && !m_begun->isEmpty())
            openAhead(*m_begun);
        m_begun.reset();
        sendAhead();
        return true;
    }
    rollback();
    if (!opened())
        return false;
    m_planned.assign(planned.cbegin(), planned.cend());
    // With a second connection to come, the first exports its snapshot as it begins.
    const bool ahead = m_planned.size() > 1;
    const QString snapshot = BeginOn(*m_stream, QString(), ahead);
    if (ahead)
        openAhead(snapshot);
    sendAhead();
    return true;
}

std::unique_ptr<RowSource> ListConnections::open(const QString& sql) {
    if (!stream())
        return nullptr;
    reach(sql);
    std::unique_ptr<StreamRows> rows;
    if (m_received && m_received->sql == sql) {
        rows = std::move(m_received->rows);
        m_received.reset();
        sendAhead();
    } else {
        StreamConnection* connection = connectionFor(sql);
        sendAhead(); // before its rows are waited for
        rows = connection->take(errorOf(sql));
    }
    rows->whileRead([this] { receiveAhead(); });
    return rows;
}

// A small answer that has come whole while another list is read is taken in, up to a bound, so
// that its connection takes the next planned list at once instead of holding it back until the
// small one's turn: the server works on that one meanwhile. One answer is held so at a time.
void ListConnections::receiveAhead() {
    constexpr long long kMostReceived = 64 << 10; // the rows held in memory, at most
    if (m_received)
        return;
    for (StreamConnection* connection : streams()) {
        if (!connection->receiveSent(kMostReceived))
            continue;
        const QString sql = *connection->sent();
        m_received = Received{sql, connection->take(errorOf(sql))};
        sendAhead();
        return;
    }
}

StreamRows::ErrorOf ListConnections::errorOf(const QString& sql) const {
    return [sql, limits = m_login.limits](const QString& reason) {
        return QueryError(reason, sql, limits);
    };
}

bool ListConnections::planned(const QString& sql) const {
    return std::find(m_planned.cbegin(), m_planned.cend(), sql) != m_planned.cend();
}

// A query's turn: the planned ones up to it are past, and an answer taken in for one of those
// that was not asked for is given up.
void ListConnections::reach(const QString& sql) {
    if (const auto at = std::find(m_planned.cbegin(), m_planned.cend(), sql);
        at != m_planned.cend())
        m_planned.erase(m_planned.cbegin(), at + 1);
    if (m_received && m_received->sql != sql && !planned(m_received->sql))
        m_received.reset();
}

std::unique_ptr<RowSource> ListConnections::query(const QString& sql) {
    if (!stream())
        return nullptr;
    try {
        return open(sql);
    } catch (const QuillonError&) {
        rollback();
        throw;
    }
}

void ListConnections::rollback() {
    m_planned.clear();
    m_received.reset();
    arrived(); // those being opened may hold a snapshot begun for this run
    m_begun.reset();
    // A connection whose snapshot ends is done with: closed, which ends its transaction on the
    // server without a round trip (its query left part way cancelled first); the next snapshot
    // takes connections opened afresh, as a run does.
    for (std::unique_ptr<StreamConnection>* connection : {&m_stream, &m_ahead})
        if (*connection && (*connection)->inTransaction()) {
            (*connection)->drop();
            connection->reset();
        }
}

void ListConnections::prepare(const QStringList& ahead) {
    // Connections opened (or being opened) and not used since are as fresh as new ones.
    if (m_coming.valid() || m_begun || (m_stream && !m_stream->inTransaction()))
        return;
    drop();
    m_coming = std::async(std::launch::async, [route = m_route, odbc = m_login.odbcConnectionString,
                                               password = m_login.password, limits = m_login.limits,
                                               source = m_login.source, first = ahead]() {
        Opened streams{route, nullptr, nullptr, QString(), std::nullopt, false, {}};
        try {
            if (!streams.route)
                streams.route = RouteOf(odbc, password, source);
        } catch (const QuillonError& error) {
            streams.refused = error.description();
            return streams;
        }
        if (!streams.route->libpq)
            return streams;
        const LibpqParameters& libpq = *streams.route->libpq;
        // The two side by side. Where the server takes only one more connection, either may be
        // the one: that one is then the first. The second, once in, reads the settings once
        // outside any transaction, so that it joins the snapshot without looking up the catalogue
        // while the first begins it.
        auto ahead = std::async(std::launch::async, [&libpq, &password, &limits] {
            try {
                auto connection = std::make_unique<StreamConnection>(libpq, password, limits);
                connection->warm();
                return connection;
            } catch (const QuillonError&) {
                return std::unique_ptr<StreamConnection>();
            }
        });
        try {
            streams.stream = std::make_unique<StreamConnection>(libpq, password, limits);
        } catch (const QuillonError& error) {
            streams.refused = error.description();
        }
        // The first begins as soon as it is in, exporting its snapshot for the second.
        if (streams.stream) {
            streams.begun = BeginFirst(streams.stream, true);
            streams.unconfirmed = !streams.begun;
        }
        streams.ahead = ahead.get();
        if (streams.unconfirmed) {
            streams.ahead.reset();
            return streams;
        }
        if (!streams.stream) {
            streams.stream = std::move(streams.ahead);
            if (!streams.stream) {
                try {
                    streams.stream = OpenFirstList(libpq, password, limits);
                } catch (const QuillonError& error) {
                    streams.refused = error.description();
                }
            }
            if (streams.stream) {
                streams.begun = BeginFirst(streams.stream, false);
                streams.unconfirmed = !streams.begun;
            }
        } else if (streams.ahead) {
            JoinSnapshot(streams.ahead, *streams.begun);
        }
        // Without a second, the snapshot is the first one's alone, as if it had not been
        // exported: the run does not ask for a second connection again.
        if (streams.begun && !streams.ahead)
            streams.begun = QString();
        if (streams.begun)
            for (StreamConnection* connection : {streams.stream.get(), streams.ahead.get()})
                if (connection && streams.sent.size() < first.size()) {
                    const QString& sql = first.at(streams.sent.size());
                    connection->send(sql);
                    streams.sent << sql;
                }
        return streams;
    });
}

void ListConnections::drop() {
    m_received.reset();
    m_begun.reset();
    m_coming = {}; // waits for the connections still being opened, and closes them
    m_ahead.reset();
    m_stream.reset();
    m_odbcLists.clear();
}

const ListRoute& ListConnections::route() {
    if (!m_route)
        m_route = RouteOf(m_login.odbcConnectionString, m_login.password, m_login.source);
    return *m_route;
}

// Takes the connections being opened in the background, once they are.
void ListConnections::arrived() {
    if (!m_stream && m_coming.valid()) {
        Opened streams = m_coming.get();
        if (streams.route)
            m_route = streams.route;
        m_stream = std::move(streams.stream);
        m_ahead = std::move(streams.ahead);
        m_begun = std::move(streams.begun);
        m_planned.assign(streams.sent.cbegin(), streams.sent.cend());
        if (!m_stream && !streams.unconfirmed)
            m_odbcLists =
                m_route && !m_route->libpq ? m_route->odbcBecause : RefusedText(streams.refused);
    }
}

// The lists' first connection, open on the data file; nullptr where the lists go through the ODBC
// connection, m_odbcLists saying why: the program cannot be sure of a libpq connection, or the
// server refused it (or the driver's question: a server at its limit of connections refuses that
// too), when the lists go through the connection the run has.
StreamConnection* ListConnections::opened() {
    arrived();
    if (!m_stream && m_odbcLists.isEmpty()) {
        try {
            if (!route().libpq)
                m_odbcLists = route().odbcBecause;
            else
                m_stream = OpenFirstList(*route().libpq, m_login.password, m_login.limits);
        } catch (const QuillonError& error) {
            m_odbcLists = RefusedText(error.description());
        }
    }
    return m_stream.get();
}

// The first connection, in a transaction.
StreamConnection* ListConnections::stream() {
    StreamConnection* connection = opened();
    if (connection && !connection->inTransaction())
        BeginOn(*connection, QString(), false);
    return connection;
}

// The second connection, in the first one's snapshot. The first planned query is sent before it
// connects, so that the server is already at work meanwhile. A server that refuses a second
// connection (one at its limit of connections, say) leaves the lists to the first, in turn; so
// does a snapshot that cannot be shared.
void ListConnections::openAhead(const QString& snapshot) {
    sendAhead();
    if (!m_ahead) {
        try {
            m_ahead = std::make_unique<StreamConnection>(*route().libpq, m_login.password,
                                                         m_login.limits);
        } catch (const QuillonError&) {
            return;
        }
    }
    try {
        BeginOn(*m_ahead, snapshot, false);
    } catch (const QuillonError&) {
        m_ahead.reset();
    }
}

// The connections that hold the run's transaction.
std::vector<StreamConnection*> ListConnections::streams() const {
    std::vector<StreamConnection*> connections;
    for (StreamConnection* connection : {m_stream.get(), m_ahead.get()})
        if (connection && connection->inTransaction())
            connections.push_back(connection);
    return connections;
}

// The connection a query's rows are read on: the one it was sent ahead on, else one that is idle,
// where it is sent now. Planned queries before it, not asked for, are given up.
StreamConnection* ListConnections::connectionFor(const QString& sql) {
    const std::vector<StreamConnection*> connections = streams();
    for (StreamConnection* connection : connections) {
        if (connection->sent() == sql)
            return connection;
        if (connection->sent() && !planned(*connection->sent()))
            connection->drop(); // no longer coming
    }
    auto idle = std::find_if(connections.cbegin(), connections.cend(),
                             [](const StreamConnection* c) { return c->idle(); });
    if (idle == connections.cend()) {
        // Every connection waits with a later query: the latest gives it up, to send it again in
        // its turn.
        const auto turn = [this](const StreamConnection* c) {
            return c->sent() ? std::find(m_planned.cbegin(), m_planned.cend(), *c->sent()) -
                                   m_planned.cbegin()
                             : -1;
        };
        idle = std::max_element(connections.cbegin(), connections.cend(),
                                [&turn](const StreamConnection* a, const StreamConnection* b) {
                                    return turn(a) < turn(b);
                                });
        if (idle != connections.cend() && (*idle)->sent())
            (*idle)->drop();
        else
            idle = connections.cend();
    }
    StreamConnection& connection = idle != connections.cend() ? **idle : *m_stream;
    connection.send(sql);
    return &connection;
}

// Sends the next planned queries that are not yet on their way, in order, to idle connections.
void ListConnections::sendAhead() {
    for (const QString& sql : m_planned) {
        const std::vector<StreamConnection*> connections = streams();
        if (std::any_of(connections.cbegin(), connections.cend(),
                        [&sql](const StreamConnection* c) { return c->sent() == sql; }) ||
            (m_received && m_received->sql == sql))
            continue;
        const auto idle = std::find_if(connections.cbegin(), connections.cend(),
                                       [](const StreamConnection* c) { return c->idle(); });
        if (idle == connections.cend())
            return;
        (*idle)->send(sql);
    }
}

} // namespace quillon
