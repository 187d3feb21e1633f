#pragma once

#include <QString>

namespace quillon {

// Whether a PostgreSQL server answers at a host (or socket folder) and port, asked without logging
// in (libpq's ping); empty where one does, else why not, as a sentence naming the place as "at".
QString ServerSilence(const QString& host, const QString& port, const QString& at);

class DbSession;

// The TLS version of the session's connection to the server ("TLSv1.3"), empty where it is not
// encrypted, as the server reports it.
QString ConnectionTls(DbSession& session);

} // namespace quillon
