#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// What the data source edb itself sets that the program's own connection string would otherwise
// replace: its libpq options (pqopt), to which the program adds its own, and whether it turns the
// driver's communication log on or off, which the program leaves off unless it does.
struct DataSourceSettings {
    QString pqopt;
    bool setsCommLog = false;
    QStringList keys; // every setting the data source has, by name as written
};

// The data source edb's settings as the ODBC driver manager holds them (odbc.ini, or the registry
// on Windows).
DataSourceSettings ReadDataSourceSettings();

// One setting of the data source edb as written; empty where it has none.
QString DataSourceValue(const QString& key);

// The library of a registered ODBC driver (its Driver setting); empty where unknown.
QString DriverLibrary(const QString& driver);

} // namespace quillon
