#include "db/DbSession.h"

#include "base/QuillonError.h"
#include "db/ConnectionString.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace quillon {

namespace {

// The driver's own error code is not the number: it is the same for unrelated failures.
QuillonError ErrorOf(const QSqlError& error, ErrorCode code, const QString& source) {
    return QuillonError(code, source, error.text().trimmed());
}

} // namespace

void Recordset::moveNext() {
    if (!m_query || m_eof)
        throw QuillonError(
            ErrorCode::NoCurrentRecord, QStringLiteral("Recordset"),
            QStringLiteral("Either BOF or EOF is True, or the current record has been "
                           "deleted."));
    m_eof = !m_query->next();
}

int Recordset::columnIndex(const QString& column) const {
    if (!m_query || m_eof)
        throw QuillonError(ErrorCode::NoCurrentRecord, QStringLiteral("Recordset"),
                           QStringLiteral("No current record for the field %1.").arg(column));
    const int index =
        m_positions.value(column, -1) >= 0 ? m_positions.value(column) : m_columns.indexOf(column);
    if (index < 0)
        throw QuillonError(ErrorCode::NoSuchColumn, QStringLiteral("Recordset"),
                           QStringLiteral("Item cannot be found in the collection corresponding to "
                                          "the requested name or ordinal: %1.")
                               .arg(column));
    return index;
}

QVariant Recordset::value(const QString& column) const {
    return m_query->value(columnIndex(column));
}

bool Recordset::isNull(const QString& column) const {
    return m_query->isNull(columnIndex(column));
}

bool Recordset::hasColumn(const QString& column) const {
    return m_query && m_columns.indexOf(column) >= 0;
}

QMetaType::Type Recordset::type(const QString& column) const {
    return QMetaType::Type(m_columns.field(columnIndex(column)).metaType().id());
}

void Recordset::close() {
    m_query.reset();
    m_columns.clear();
    m_positions.clear();
    m_eof = true;
}

DbSession::DbSession(QString password, QString connectionName)
    : m_password(std::move(password)), m_connectionName(std::move(connectionName)) {
    QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
}

DbSession::~DbSession() {
    closeAll();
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
    closeAll();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isValid())
        throw QuillonError(ErrorCode::ConnectFailed, QStringLiteral("Connect"),
                           QStringLiteral("The ODBC driver of Qt (QODBC) is not installed."));
    db.close();
    db.setDatabaseName(QtOdbcDatabaseName(connectionString));
    if (!db.open()) {
        QuillonError error =
            ErrorOf(db.lastError(), ErrorCode::ConnectFailed, QStringLiteral("Connect"));
        // The driver has never been seen to repeat the password; should one ever do so, its text is
        // not shown at all.
        if (!m_password.isEmpty() && error.description().contains(m_password))
            throw error.withDescription(
                QStringLiteral("The driver's reason is not shown: it holds the password."));
        throw error;
    }
}

QString UnableToConnectText(const QString& reason) {
    return reason.isEmpty() ? kUnableToConnect : kUnableToConnect + QLatin1Char('\n') + reason;
}

bool DbSession::ConnectServer(QString* reason) {
    try {
        open(ServerConnectionString(m_password));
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
    open(DataFileConnectionString(m_password, dataFile));
    m_dataFile = dataFile;
}

void DbSession::BeginSnapshot() {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        throw ErrorOf(db.lastError(), ErrorCode::SnapshotFailed, QStringLiteral("Query"));
    // The driver begins the transaction at the next statement, with the session's read-only and
    // repeatable-read defaults; the server confirms both before anything is read.
    Recordset check;
    QString sql;
    OpenQuery(check, sql,
              QStringLiteral("select current_setting('transaction_isolation') as isolation, "
                             "current_setting('transaction_read_only') as read_only"));
    if (check.value(QStringLiteral("isolation")).toString() != QLatin1String("repeatable read") ||
        check.value(QStringLiteral("read_only")).toString() != QLatin1String("on"))
        throw QuillonError(ErrorCode::SnapshotFailed, QStringLiteral("Query"),
                           QStringLiteral("The server did not start a read-only repeatable-read "
                                          "transaction for the run."));
}

void DbSession::EndSnapshot() {
    // Nothing was written: the transaction ends with a rollback.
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
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(sql))
        throw ErrorOf(query.lastError(), ErrorCode::QueryFailed, QStringLiteral("Query"));
    recordset.m_columns = query.record();
    for (int i = 0; i < recordset.m_columns.count(); ++i)
        recordset.m_positions.insert(recordset.m_columns.fieldName(i), i);
    recordset.m_eof = !query.next();
    recordset.m_query.emplace(std::move(query));
}

} // namespace quillon
