#include "db/SessionSettings.h"

#include "base/QuillonError.h"
#include "db/Recordset.h"

namespace quillon {

namespace {

// The data file's own search path, as its database and role settings give it (else the server's
// default), put after the catalogue so that the tables of the books are found by their names while
// no function, operator or type of the data file stands in for one of the server's own.
const char* const kSearchPath =
    "pg_catalog.set_config('search_path', 'pg_catalog, ' OPERATOR(pg_catalog.||) coalesce(("
    "select pg_catalog.substr(c.setting, 13) from pg_catalog.pg_db_role_setting s cross join "
    "lateral pg_catalog.unnest(s.setconfig) c(setting) where (s.setdatabase "
    "OPERATOR(pg_catalog.=) 0::pg_catalog.oid or s.setdatabase OPERATOR(pg_catalog.=) (select "
    "d.oid from pg_catalog.pg_database d where d.datname OPERATOR(pg_catalog.=) "
    "pg_catalog.current_database())) and (s.setrole OPERATOR(pg_catalog.=) 0::pg_catalog.oid or "
    "s.setrole OPERATOR(pg_catalog.=) (select r.oid from pg_catalog.pg_roles r where r.rolname "
    "OPERATOR(pg_catalog.=) current_user)) and pg_catalog.starts_with(c.setting, "
    "'search_path=') order by s.setrole OPERATOR(pg_catalog.<>) 0::pg_catalog.oid desc, "
    "s.setdatabase OPERATOR(pg_catalog.<>) 0::pg_catalog.oid desc limit 1), "
    "'\"$user\", public'), true)";

} // namespace

const std::vector<ReportedSetting>& ReportedSettings() {
    static const std::vector<ReportedSetting> settings = {
        {"DateStyle", "ISO, MDY"},
        {"IntervalStyle", "postgres"},
        {"client_encoding", "UTF8"},
        {"TimeZone", "UTC"},
        {"standard_conforming_strings", "on"},
    };
    return settings;
}

QString SessionSettingsStatement(const WaitLimits& limits) {
    // Dates as the ODBC driver has them written, numbers with the digits it asks for, so that a
    // row reads the same on either connection. Just-in-time compilation is off: it costs more than
    // the run's queries take. Every server the search path's lookup runs on (starts_with came with
    // PostgreSQL 11) has the setting, so it is set directly, not looked up in pg_settings, a scan
    // of every setting that took longer than the rest of the statement.
    QString reported;
    for (const ReportedSetting& setting : ReportedSettings())
        reported += QStringLiteral("pg_catalog.set_config('%1', '%2', true) as \"%1\", ")
                        .arg(QLatin1String(setting.name), QLatin1String(setting.value));
    return QStringLiteral(
               "select pg_catalog.set_config('transaction_read_only', 'on', true) as read_only, "
               "%1 as search_path, %2"
               "pg_catalog.set_config('extra_float_digits', '2', true) as extra_float_digits, "
               "pg_catalog.set_config('lock_timeout', '%3s', true) as lock_timeout, "
               "pg_catalog.set_config('statement_timeout', '%4s', true) as statement_timeout, "
               "pg_catalog.set_config('jit', 'off', true) as jit, "
               "pg_catalog.current_setting('transaction_isolation') as isolation")
        .arg(QLatin1String(kSearchPath), reported)
        .arg(limits.lockWaitSeconds)
        .arg(limits.statementSeconds);
}

void ConfirmSnapshot(const Recordset& check) {
    if (check.value(QStringLiteral("isolation")).toString() != QLatin1String("repeatable read") ||
        check.value(QStringLiteral("read_only")).toString() != QLatin1String("on"))
        throw QuillonError(ErrorCode::SnapshotFailed, QStringLiteral("Query"),
                           QStringLiteral("The server did not start a read-only repeatable-read "
                                          "transaction."));
}

} // namespace quillon
