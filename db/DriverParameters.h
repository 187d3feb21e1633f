#pragma once

#include "db/DataSourceSettings.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace quillon {

// libpq's connection parameters as keyword and value, in order: a later keyword replaces an
// earlier one, as PQconnectdbParams reads them.
using LibpqParameters = std::vector<std::pair<QByteArray, QByteArray>>;

// How a run reads its lists: through libpq with exactly the parameters the ODBC driver connects
// with, or, where the program cannot be sure of them, through the ODBC connection itself, with the
// reason. Never through a libpq connection weaker than the driver's.
struct ListRoute {
    std::optional<LibpqParameters> libpq; // nullopt: through the ODBC connection
    QString odbcBecause;                  // why, in words for the report
};

// The route for a connection string as the PostgreSQL ODBC driver completes it
// ("DSN=edb;DATABASE=;SERVER=db1;PORT=5432;UID=SYSTEM;PWD=…;SSLmode=require;…;pqopt={…};…"): the
// driver's host, port, database, user, TLS mode and keep-alive times, then the libpq parameters of
// its pqopt attribute over them, as the driver hands them to libpq; the password is the program's
// own. A key the program does not know, a value it cannot read back or a string it cannot parse
// leaves the lists to the ODBC connection; so does a setting of the data source itself that the
// program does not know, since the driver does not repeat every setting in the completed string
// (ConnSettings, the statements it runs at connect, is one it leaves out).
// Where this program's libpq has no TLS (libpqHasTls false) and the connection would ask for TLS
// (any SSL mode but disable), the lists go through the ODBC connection too: its driver may encrypt
// what libpq could not.
ListRoute RouteOfCompleted(const QString& completed, const QString& password,
                           const QStringList& dataSourceKeys = {}, bool libpqHasTls = true);

// Asks the driver to complete the connection string (a connection of its own, closed at once),
// reading the completed string in full however long it is, and returns its route. Throws
// QuillonError where the driver cannot connect, with its reason.
ListRoute DriverRoute(const QString& connectionString, const QString& password,
                      const QStringList& dataSourceKeys);

} // namespace quillon
