#pragma once

#include "db/ConnectionString.h"

namespace quillon {

// Where the ODBC driver connects for a connection string: the driver is asked to complete the
// string from the data source's settings (a connection of its own, closed at once), and its host,
// port and TLS mode are read from the completed string. Throws QuillonError where the driver
// cannot connect.
DataSourceEndpoint DriverEndpoint(const QString& connectionString);

// The host, port and TLS mode of a connection string as the PostgreSQL ODBC driver completes it
// ("DSN=edb;DATABASE=edb;SERVER=db1;PORT=5432;...;SSLmode=require;..."): keys in any case, values
// braced where they hold ";".
DataSourceEndpoint EndpointOfCompleted(const QString& completed);

} // namespace quillon
