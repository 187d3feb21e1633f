#include "db/DbSession.h"

#include "base/QuillonError.h"
#include "db/ConnectionString.h"
#include "db/DriverEndpoint.h"
#include "db/OdbcRows.h"
#include "db/StreamConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <exception>

namespace quillon {

namespace {

// The driver's own error code is not the number: it is the same for unrelated failures.
QuillonError ErrorOf(const QSqlError& error, ErrorCode code, const QString& source) {
    return QuillonError(code, source, error.text().trimmed());
}

// The first statement of every transaction, while the search path still holds the server's
// catalogue alone: the transaction is made read-only (whatever the session's defaults have become),
// and the data file's own search path (as its database and role settings give it, else the
// server's default) is put after the catalogue for this transaction only, so that the tables of the
// books are found by their names while no function, operator or type of the data file can stand in
// for one of the server's own. Just-in-time compilation is off where the server has it: it costs
// more than the run's queries take.
const QString kBeginReadOnly = QStringLiteral(
    "select pg_catalog.set_config('transaction_read_only', 'on', true) as read_only, "
    "pg_catalog.set_config('search_path', 'pg_catalog, ' || coalesce((select "
    "pg_catalog.substr(c.setting, 13) from pg_catalog.pg_db_role_setting s cross join lateral "
    "pg_catalog.unnest(s.setconfig) c(setting) where s.setdatabase in (0, (select d.oid from "
    "pg_catalog.pg_database d where d.datname = pg_catalog.current_database())) and s.setrole "
    "in (0, (select r.oid from pg_catalog.pg_roles r where r.rolname = current_user)) and "
    "pg_catalog.starts_with(c.setting, 'search_path=') order by s.setrole <> 0 desc, "
    "s.setdatabase <> 0 desc limit 1), '\"$user\", public'), true) as search_path, "
    "(select pg_catalog.set_config('jit', 'off', true) from pg_catalog.pg_settings where name = "
    "'jit') as jit");

const QString kTransactionState =
    QStringLiteral("select pg_catalog.current_setting('transaction_isolation') as isolation, "
                   "pg_catalog.current_setting('transaction_read_only') as read_only");

// The tables of the books a query names, for a message about a wait.
QString TablesOf(const QString& sql) {
    static const QStringList books = {QStringLiteral("super"),       QStringLiteral("daybok"),
                                      QStringLiteral("ledger_acts"), QStringLiteral("city"),
                                      QStringLiteral("bills"),       QStringLiteral("inventory")};
    static const QRegularExpression named(QStringLiteral("\\b(?:from|join)\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QRegularExpressionMatch& match : named.globalMatch(sql)) {
        const QString table = match.captured(1).toLower();
        if (books.contains(table) && !tables.contains(table))
            tables << table;
    }
    return tables.isEmpty() ? QStringLiteral("the server's catalogue")
                            : tables.join(QStringLiteral(", "));
}

// A query the server stopped because it waited past one of the limits: what waited, for how long,
// and the setting that sets the limit; other failures as the server words them.
QuillonError QueryError(const QString& reason, const QString& sql, const WaitLimits& limits) {
    if (reason.contains(QLatin1String("lock timeout")))
        return QuillonError(ErrorCode::LockWaitTooLong, QStringLiteral("Query"),
                            QStringLiteral("Another session holds a lock on a table that the "
                                           "query reads (%1), and the query waited %2 s for it, "
                                           "the limit set as database/lockWaitSeconds: %3")
                                .arg(TablesOf(sql))
                                .arg(limits.lockWaitSeconds)
                                .arg(reason));
    if (reason.contains(QLatin1String("statement timeout")))
        return QuillonError(ErrorCode::StatementTooLong, QStringLiteral("Query"),
                            QStringLiteral("The query of %1 ran %2 s, the limit set as "
                                           "database/statementSeconds: %3")
                                .arg(TablesOf(sql))
                                .arg(limits.statementSeconds)
                                .arg(reason));
    return QuillonError(ErrorCode::QueryFailed, QStringLiteral("Query"), reason);
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(std::unique_ptr<RowSource> rows) {
    m_rows = std::move(rows);
    for (int i = 0; i < m_rows->columnCount(); ++i)
        m_positions.insert(m_rows->columnName(i), i);
    m_eof = !m_rows->next();
}

int Recordset::rowCount() const {
    return m_rows ? m_rows->rowCount() : -1;
}

void Recordset::moveNext() {
    if (!m_rows || m_eof)
        throw QuillonError(
            ErrorCode::NoCurrentRecord, QStringLiteral("Recordset"),
            QStringLiteral("Either BOF or EOF is True, or the current record has been "
                           "deleted."));
    m_eof = !m_rows->next();
}

// A column by its name as the server gives it, else by the same name in another case.
int Recordset::indexOf(const QString& column) const {
    if (!m_rows)
        return -1;
    if (const auto exact = m_positions.constFind(column); exact != m_positions.cend())
        return *exact;
    for (int i = 0; i < m_rows->columnCount(); ++i)
        if (m_rows->columnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::columnIndex(const QString& column) const {
    if (!m_rows || m_eof)
        throw QuillonError(ErrorCode::NoCurrentRecord, QStringLiteral("Recordset"),
                           QStringLiteral("No current record for the field %1.").arg(column));
    const int index = indexOf(column);
    if (index < 0)
        throw QuillonError(ErrorCode::NoSuchColumn, QStringLiteral("Recordset"),
                           QStringLiteral("Item cannot be found in the collection corresponding to "
                                          "the requested name or ordinal: %1.")
                               .arg(column));
    return index;
}

QVariant Recordset::value(const QString& column) const {
    return m_rows->value(columnIndex(column));
}

std::optional<QByteArrayView> Recordset::bytes(const QString& column) const {
    return m_rows->bytes(columnIndex(column));
}

bool Recordset::isNull(const QString& column) const {
    return m_rows->isNull(columnIndex(column));
}

bool Recordset::hasColumn(const QString& column) const {
    return indexOf(column) >= 0;
}

QMetaType::Type Recordset::type(const QString& column) const {
    return m_rows->columnType(columnIndex(column));
}

void Recordset::close() {
    m_rows.reset();
    m_positions.clear();
    m_eof = true;
}

DbSession::DbSession(QString password, QString connectionName, WaitLimits limits)
    : m_password(std::move(password)), m_connectionName(std::move(connectionName)),
      m_limits(limits) {
    QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
}

std::unique_ptr<DbSession> DbSession::sibling(const QString& connectionName) const {
    return std::make_unique<DbSession>(m_password, connectionName, m_limits);
}

DbSession::~DbSession() {
    EndTransaction();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void DbSession::closeAll() {
    DbRecordset1.close();
    DbRecordset2.close();
    DbRecordset3.close();
}

void DbSession::open(const QString& connectionString) {
    EndTransaction();
    dropStreams();
    m_connectionString.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isValid())
        throw QuillonError(ErrorCode::ConnectFailed, QStringLiteral("Connect"),
                           QStringLiteral("The ODBC driver of Qt (QODBC) is not installed."));
    db.close();
    db.setDatabaseName(QtOdbcDatabaseName(connectionString));
    if (!db.open()) {
        throw HidingPassword(
            ErrorOf(db.lastError(), ErrorCode::ConnectFailed, QStringLiteral("Connect")),
            m_password);
    }
    m_connectionString = connectionString;
}

bool PasswordRefused(const QString& reason) {
    return reason.contains(QLatin1String("password authentication failed"));
}

QString UnableToConnectText(const QString& reason, const QString& settingsFile) {
    if (reason.isEmpty())
        return kUnableToConnect;
    const auto says = [&reason](const char* words) {
        return reason.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    QString meaning;
    if (PasswordRefused(reason))
        meaning = settingsFile.isEmpty()
                      ? QStringLiteral("The server refused the password of the database user "
                                       "SYSTEM.")
                      : QStringLiteral("The server refused the password of the database user "
                                       "SYSTEM that the settings file %1 gives: correct it there.")
                            .arg(settingsFile);
    else if (says("data source name not found") || says("IM002"))
        meaning = QStringLiteral("The ODBC data source edb is not set up on this computer: set it "
                                 "up for the PostgreSQL ODBC driver, naming the accounting "
                                 "server's host and port.");
    else if (says("could not connect") || says("connection refused") || says("timeout expired") ||
             says("could not translate host name") || says("no route to host"))
        meaning = QStringLiteral("The accounting server that the ODBC data source edb names cannot "
                                 "be reached: check that it is running and that edb names its "
                                 "host and port.");
    return kUnableToConnect + QLatin1Char('\n') +
           (meaning.isEmpty() ? reason : meaning + QStringLiteral("\nThe driver said: ") + reason);
}

bool DbSession::ConnectServer(QString* reason) {
    try {
        open(ServerConnectionString(m_password, m_limits));
    } catch (const QuillonError& error) {
        if (reason)
            *reason = error.description();
        return false;
    }
    m_dataFile.clear();
    return true;
}

void DbSession::ConnectDataFile(const QString& dataFile) {
    m_dataFile.clear();
    open(DataFileConnectionString(m_password, dataFile, m_limits));
    m_dataFile = dataFile;
}

void DbSession::UseDataFile(const QString& dataFile) {
    if (!isOpen() || m_dataFile != dataFile) {
        ConnectDataFile(dataFile);
        return;
    }
    EndTransaction();
    dropStreams();
}

namespace {

// Where edb leads, for the libpq connections: a failure's text never holds the password.
DataSourceEndpoint EndpointOf(const QString& connectionString, const QString& password) {
    try {
        return DriverEndpoint(connectionString);
    } catch (const QuillonError& error) {
        throw HidingPassword(error, password);
    }
}

} // namespace

void DbSession::PrepareStreams() {
    dropStreams();
    m_coming = std::async(std::launch::async, [endpoint = m_endpoint, odbc = m_connectionString,
                                               password = m_password, dataFile = m_dataFile,
                                               limits = m_limits]() {
        Streams streams{endpoint ? *endpoint : EndpointOf(odbc, password), nullptr, nullptr};
        const QString libpq = LibpqConnectionString(streams.endpoint, password, dataFile, limits);
        // The two side by side. Where the server takes only one more connection, either may be
        // the one: that one is then the first.
        auto ahead = std::async(std::launch::async, [&libpq, &password] {
            try {
                return std::make_unique<StreamConnection>(libpq, password);
            } catch (const QuillonError&) {
                return std::unique_ptr<StreamConnection>();
            }
        });
        std::exception_ptr refused;
        try {
            streams.stream = std::make_unique<StreamConnection>(libpq, password);
        } catch (const QuillonError&) {
            refused = std::current_exception();
        }
        streams.ahead = ahead.get();
        if (!streams.stream) {
            if (!streams.ahead)
                std::rethrow_exception(refused);
            streams.stream = std::move(streams.ahead);
        }
        return streams;
    });
}

void DbSession::dropStreams() {
    m_coming = {}; // waits for the connections still being opened, and closes them
    m_ahead.reset();
    m_stream.reset();
}

void DbSession::BeginSnapshot(const QStringList& planned) {
    EndTransaction();
    stream();
    m_planned.assign(planned.cbegin(), planned.cend());
    if (m_planned.size() > 1)
        openAhead();
    sendAhead();
}

namespace {

// The server confirms that the transaction just begun is read-only and a repeatable read before
// anything of the books is read.
void ConfirmSnapshot(const Recordset& check) {
    if (check.value(QStringLiteral("isolation")).toString() != QLatin1String("repeatable read") ||
        check.value(QStringLiteral("read_only")).toString() != QLatin1String("on"))
        throw QuillonError(ErrorCode::SnapshotFailed, QStringLiteral("Query"),
                           QStringLiteral("The server did not start a read-only repeatable-read "
                                          "transaction."));
}

} // namespace

void DbSession::beginTransaction() {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        throw ErrorOf(db.lastError(), ErrorCode::SnapshotFailed, QStringLiteral("Query"));
    m_inTransaction = true;
    // The driver begins the transaction at the next statement, with the session's read-only and
    // repeatable-read defaults of the start-up packet.
    Recordset check;
    exec(check, kBeginReadOnly);
    exec(check, kTransactionState);
    ConfirmSnapshot(check);
}

void DbSession::EndTransaction() {
    closeAll();
    m_planned.clear();
    for (StreamConnection* connection : {m_stream.get(), m_ahead.get()})
        if (connection)
            connection->rollback();
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen())
        db.rollback();
}

bool DbSession::isOpen() const {
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

void DbSession::OpenQuery(Recordset& recordset, QString& sql, const QString& text) {
    sql = text;
    recordset.close();
    if (!m_inTransaction)
        beginTransaction();
    exec(recordset, sql);
}

void DbSession::exec(Recordset& recordset, const QString& sql) {
    recordset.close();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(sql))
        throw queryError(query.lastError().text().trimmed(), sql);
    recordset.open(std::make_unique<OdbcRows>(std::move(query)));
}

QuillonError DbSession::queryError(const QString& reason, const QString& sql) const {
    return QueryError(reason, sql, m_limits);
}

void DbSession::OpenStream(Recordset& recordset, QString& sql, const QString& text) {
    sql = text;
    recordset.close();
    stream();
    StreamConnection* connection = connectionFor(text);
    sendAhead();
    recordset.open(
        connection->take([this, text](const QString& reason) { return queryError(reason, text); }));
}

void DbSession::streamExec(StreamConnection& connection, Recordset& recordset, const QString& sql) {
    recordset.close();
    recordset.open(connection.query(
        sql, [this, sql](const QString& reason) { return queryError(reason, sql); }));
}

std::unique_ptr<StreamConnection> DbSession::connectStream() {
    if (!m_endpoint)
        m_endpoint = EndpointOf(m_connectionString, m_password);
    return std::make_unique<StreamConnection>(
        LibpqConnectionString(*m_endpoint, m_password, m_dataFile, m_limits), m_password);
}

// Begins a connection's transaction, in the snapshot another connection's transaction exported
// where one is given.
void DbSession::beginStream(StreamConnection& connection, const QString& snapshot) {
    connection.begin([](const QString& reason) {
        return QuillonError(ErrorCode::SnapshotFailed, QStringLiteral("Query"), reason);
    });
    Recordset check;
    if (!snapshot.isEmpty())
        streamExec(connection, check,
                   QStringLiteral("set transaction snapshot '%1'")
                       .arg(QString(snapshot).replace(QLatin1Char('\''), QStringLiteral("''"))));
    streamExec(connection, check, kBeginReadOnly);
    streamExec(connection, check, kTransactionState);
    ConfirmSnapshot(check);
}

// The stream's connection, open on the data file and in a transaction.
StreamConnection& DbSession::stream() {
    if (!m_stream && m_coming.valid()) {
        Streams streams = m_coming.get();
        m_endpoint = streams.endpoint;
        m_stream = std::move(streams.stream);
        m_ahead = std::move(streams.ahead);
    }
    if (!m_stream)
        m_stream = connectStream();
    if (!m_stream->inTransaction())
        beginStream(*m_stream, QString());
    return *m_stream;
}

// The second connection, in the first one's snapshot. The first planned query is sent before it
// connects, so that the server is already at work meanwhile. A server that refuses a second
// connection (one at its limit of connections, say) leaves the lists to the first, in turn.
void DbSession::openAhead() {
    Recordset exported;
    streamExec(*m_stream, exported, QStringLiteral("select pg_catalog.pg_export_snapshot() as id"));
    const QString snapshot = exported.value(QStringLiteral("id")).toString();
    exported.close();
    sendAhead();
    if (!m_ahead) {
        try {
            m_ahead = connectStream();
        } catch (const QuillonError&) {
            return;
        }
    }
    beginStream(*m_ahead, snapshot);
}

// The connections that hold the run's transaction.
std::vector<StreamConnection*> DbSession::streams() const {
    std::vector<StreamConnection*> connections;
    for (StreamConnection* connection : {m_stream.get(), m_ahead.get()})
        if (connection && connection->inTransaction())
            connections.push_back(connection);
    return connections;
}

// The connection a query's rows are read on: the one it was sent ahead on, else one that is idle,
// where it is sent now. Planned queries before it, not asked for, are given up.
StreamConnection* DbSession::connectionFor(const QString& sql) {
    if (const auto planned = std::find(m_planned.cbegin(), m_planned.cend(), sql);
        planned != m_planned.cend())
        m_planned.erase(m_planned.cbegin(), planned + 1);
    const std::vector<StreamConnection*> connections = streams();
    for (StreamConnection* connection : connections) {
        if (connection->sent() == sql)
            return connection;
        if (connection->sent() && std::find(m_planned.cbegin(), m_planned.cend(),
                                            *connection->sent()) == m_planned.cend())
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
void DbSession::sendAhead() {
    for (const QString& sql : m_planned) {
        const std::vector<StreamConnection*> connections = streams();
        if (std::any_of(connections.cbegin(), connections.cend(),
                        [&sql](const StreamConnection* c) { return c->sent() == sql; }))
            continue;
        const auto idle = std::find_if(connections.cbegin(), connections.cend(),
                                       [](const StreamConnection* c) { return c->idle(); });
        if (idle == connections.cend())
            return;
        (*idle)->send(sql);
    }
}

} // namespace quillon
