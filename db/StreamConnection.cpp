#include "db/StreamConnection.h"

#include "base/QuillonError.h"
#include "db/ConnectionString.h"

#include <libpq-fe.h>

namespace quillon {

StreamConnection::StreamConnection(const QString& connectionString, const QString& password) {
    m_connection = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(m_connection) == CONNECTION_OK)
        return;
    const QString reason = QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
    PQfinish(m_connection);
    m_connection = nullptr;
    throw HidingPassword(QuillonError(ErrorCode::ConnectFailed, QStringLiteral("Connect"), reason),
                         password);
}

StreamConnection::~StreamConnection() {
    PQfinish(m_connection);
}

void StreamConnection::begin(const StreamRows::ErrorOf& errorOf) {
    query(QStringLiteral("begin isolation level repeatable read read only"), errorOf);
    m_inTransaction = true;
}

bool StreamConnection::idle() const {
    return !m_sent && PQtransactionStatus(m_connection) != PQTRANS_ACTIVE;
}

void StreamConnection::send(const QString& sql) {
    m_sent = sql;
    m_sendFailure.reset();
    if (!PQsendQuery(m_connection, sql.toUtf8().constData()) || !PQsetSingleRowMode(m_connection)) {
        const QString reason = QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
        m_sendFailure =
            reason.isEmpty() ? QStringLiteral("The connection to the server was lost.") : reason;
    }
}

std::unique_ptr<StreamRows> StreamConnection::take(StreamRows::ErrorOf errorOf) {
    m_sent.reset();
    if (m_sendFailure) {
        while (PGresult* rest = PQgetResult(m_connection))
            PQclear(rest);
        throw errorOf(*m_sendFailure);
    }
    return std::make_unique<StreamRows>(m_connection, std::move(errorOf));
}

std::unique_ptr<StreamRows> StreamConnection::query(const QString& sql,
                                                    StreamRows::ErrorOf errorOf) {
    send(sql);
    return take(std::move(errorOf));
}

void StreamConnection::drop() {
    if (!m_sent)
        return;
    try {
        take([](const QString& reason) {
            return QuillonError(ErrorCode::QueryFailed, QStringLiteral("Query"), reason);
        })->abandon();
    } catch (const QuillonError&) {
        // a query that failed on its own is dropped all the same
    }
}

void StreamConnection::rollback() {
    drop();
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    // A cancel of a list left part way may still reach the server and end this statement
    // instead: the second one then ends the transaction.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGresult* result = PQexec(m_connection, "rollback");
        const bool ended = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (ended)
            break;
    }
}

} // namespace quillon
