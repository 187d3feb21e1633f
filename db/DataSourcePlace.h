#pragma once

#include <QString>

namespace quillon {

// Where the ODBC driver manager holds the data source edb and its driver, for the set-up check and
// the messages that tell a user where a data source goes.
struct DataSourcePlace {
    bool found = false;
    bool forEveryUser = false; // a system data source (else the user's own)
    QString where;             // the file or registry key that holds it
    QString driver;            // the driver as the data source names it
    bool driverRegistered = false;
    QString driverFile; // the driver's library, where known
    // Whether it is there; a bare file name (Debian's psqlodbcw.so) is the driver manager's to find
    // in its own folder, and is taken as there, as is one not known here: the login loads it.
    bool driverFileExists = false;
    // Whether the data source's own settings can be read here (not where another driver manager
    // holds them, as under wine, where the host's unixODBC does).
    bool settingsReadable = false;
    QString server; // Servername, Port and SSLmode as the data source sets them
    QString port;
    QString sslMode;
};

DataSourcePlace LocateDataSource();

// Where a data source edb goes on this computer, for messages: the files (or, on Windows, the
// tool and its tabs) for the user's own and for every user's.
QString DataSourceFilesText();

// Where drivers are registered, for messages.
QString DriverRegistryText();

} // namespace quillon
