#include "db/ConnectionString.h"

#include "base/QuillonError.h"

namespace quillon {

namespace {

const QString kDataSource = QStringLiteral("edb");
const QString kUser = QStringLiteral("SYSTEM");

QString Braced(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

// A value of a libpq connection string: quoted, with "\" and "'" escaped.
QString LibpqValue(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The parameters that libpq receives on either connection: the database, the connect timeout and
// the session's options.
QString LibpqParameters(const QString& database, Access access, const WaitLimits& limits) {
    QString libpq = QStringLiteral("dbname=") + LibpqValue(database) +
                    QStringLiteral(" connect_timeout=%1").arg(limits.connectSeconds);
    // Options of the start-up packet outrank every setting of the database and its roles. Read-only
    // on the server, every transaction a repeatable read (the run's one transaction sees one state
    // of the books), and only the server's catalogue on the search path until the program sets the
    // data file's own path inside a read-only transaction. A look-up's first row is the first the
    // table holds: scans start at its beginning. Dates and numbers are written as the ODBC driver
    // has them written, so that a row reads the same on either connection. The server splits
    // options at spaces unless escaped.
    if (access == Access::ReadOnly)
        libpq +=
            QStringLiteral(" options=") +
            LibpqValue(QStringLiteral("-cdefault_transaction_read_only=on "
                                      "-cdefault_transaction_isolation=repeatable\\ read "
                                      "-csearch_path=pg_catalog,pg_temp -csynchronize_seqscans=off "
                                      "-cdatestyle=ISO -cextra_float_digits=2 "
                                      "-clock_timeout=%1s -cstatement_timeout=%2s")
                           .arg(limits.lockWaitSeconds)
                           .arg(limits.statementSeconds));
    return libpq;
}

} // namespace

// The PostgreSQL driver keeps the braces of a braced DATABASE value as part of the name, so the
// database goes to libpq through the driver's pqopt attribute instead, where quoting keeps any name
// whole; DATABASE stays empty because the driver refuses a dbname given twice.
QString ConnectionString(const QString& password, const QString& database, Access access,
                         const WaitLimits& limits) {
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3;DATABASE=;ReadOnly=%4;pqopt=%5")
        .arg(kDataSource, kUser, OdbcValue(password),
             access == Access::ReadOnly ? QStringLiteral("1") : QStringLiteral("0"),
             Braced(LibpqParameters(database, access, limits)));
}

QString LibpqConnectionString(const DataSourceEndpoint& endpoint, const QString& password,
                              const QString& database, const WaitLimits& limits) {
    QString libpq = QStringLiteral("user=") + LibpqValue(kUser) + QStringLiteral(" password=") +
                    LibpqValue(password) + QStringLiteral(" client_encoding=UTF8 ");
    if (!endpoint.host.isEmpty())
        libpq += QStringLiteral("host=") + LibpqValue(endpoint.host) + QLatin1Char(' ');
    if (!endpoint.port.isEmpty())
        libpq += QStringLiteral("port=") + LibpqValue(endpoint.port) + QLatin1Char(' ');
    if (!endpoint.sslMode.isEmpty())
        libpq += QStringLiteral("sslmode=") + LibpqValue(endpoint.sslMode) + QLatin1Char(' ');
    return libpq + LibpqParameters(database, Access::ReadOnly, limits);
}

QString OdbcValue(const QString& value) {
    static const QString special = QStringLiteral(";{}+%");
    bool braced = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (QChar c : value)
        braced = braced || special.contains(c);
    return braced ? Braced(value) : value;
}

QuillonError HidingPassword(const QuillonError& error, const QString& password) {
    if (!password.isEmpty() && error.description().contains(password))
        return error.withDescription(
            QStringLiteral("The driver's reason is not shown: it holds the password."));
    return error;
}

QString ServerConnectionString(const QString& password, const WaitLimits& limits) {
    return ConnectionString(password, kDataSource, Access::ReadOnly, limits);
}

QString DataFileConnectionString(const QString& password, const QString& dataFile,
                                 const WaitLimits& limits) {
    return ConnectionString(password, dataFile, Access::ReadOnly, limits);
}

namespace {

// What in a value the ODBC layer cannot pass on unchanged, or nullopt: a NUL ends the connection
// string, ".dsn" makes Qt's driver read it as a file data source.
std::optional<QString> Uncarriable(const QString& value) {
    if (value.contains(QChar(0)))
        return QStringLiteral("a NUL character");
    if (value.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("\".dsn\"");
    return std::nullopt;
}

} // namespace

std::optional<QString> OdbcCannotCarry(const QString& password, const QString& dataFile) {
    const auto reason = [](const QString& value, const QString& what) -> std::optional<QString> {
        if (const std::optional<QString> part = Uncarriable(value))
            return QStringLiteral("The %1 contains %2, which the ODBC layer cannot pass on.")
                .arg(what, *part);
        return std::nullopt;
    };
    if (std::optional<QString> why = reason(password, QStringLiteral("database password")))
        return why;
    return reason(dataFile, QStringLiteral("data file name"));
}

QString QtOdbcDatabaseName(const QString& connectionString) {
    if (Uncarriable(connectionString))
        throw QuillonError(
            ErrorCode::Uncarriable, QStringLiteral("Connect"),
            QStringLiteral("The database password or the data file name contains "
                           "\".dsn\" or a NUL character, which the ODBC layer cannot "
                           "pass on."));
    if (connectionString.contains(QStringLiteral("DRIVER="), Qt::CaseInsensitive) ||
        connectionString.contains(QStringLiteral("SERVER="), Qt::CaseInsensitive))
        return connectionString;
    return connectionString.mid(int(qstrlen("DSN=")));
}

} // namespace quillon
