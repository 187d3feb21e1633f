#include "db/StreamConnection.h"

#include "base/QuillonError.h"

#include <libpq-fe.h>

namespace quillon {

StreamConnection::StreamConnection(const QString& connectionString, const QString& password) {
    m_connection = PQconnectdb(connectionString.toUtf8().constData());
    if (PQstatus(m_connection) == CONNECTION_OK)
        return;
    QString reason = QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
    PQfinish(m_connection);
    m_connection = nullptr;
    if (!password.isEmpty() && reason.contains(password))
        reason = QStringLiteral("The driver's reason is not shown: it holds the password.");
    throw QuillonError(ErrorCode::ConnectFailed, QStringLiteral("Connect"), reason);
}

StreamConnection::~StreamConnection() {
    PQfinish(m_connection);
}

void StreamConnection::begin(const StreamRows::ErrorOf& errorOf) {
    StreamRows begun(m_connection,
                     QStringLiteral("begin isolation level repeatable read read only"), errorOf);
    m_inTransaction = true;
}

std::unique_ptr<StreamRows> StreamConnection::query(const QString& sql,
                                                    StreamRows::ErrorOf errorOf) {
    return std::make_unique<StreamRows>(m_connection, sql, std::move(errorOf));
}

void StreamConnection::rollback() {
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    PQclear(PQexec(m_connection, "rollback"));
}

} // namespace quillon
