#pragma once

#include <QString>

// The throwaway server that the test command starts: its SYSTEM password comes in
// QUILLON_DB_PASSWORD, its ODBC data source edb through ODBCINI.
QString TestPassword();

// Copies the sample schemas into the XSD folder of a program folder.
void InstallSampleSchemas(const QString& programFolder);

// A name for a database that no other test uses.
QString UniqueDatabaseName(const QString& stem);

// Runs statements (separated by ";" at a line end) on a database as SYSTEM, writable.
void ExecOnDatabase(const QString& database, const QString& script);

// Runs statements on the server catalogue database edb as SYSTEM, outside any read-only setting.
void ServerExec(const QString& sql);

// A data file made for one test: a database holding the accounting tables, empty, dropped again
// when the test ends. Rows are added with exec.
class TestDataFile {
public:
    // A unique name made from the stem, or exactly the given name.
    explicit TestDataFile(const QString& stem, bool exactName = false);
    ~TestDataFile();
    TestDataFile(const TestDataFile&) = delete;
    TestDataFile& operator=(const TestDataFile&) = delete;

    const QString& name() const { return m_name; }
    // Runs statements (separated by ";" at a line end) on the data file as SYSTEM, writable.
    void exec(const QString& sql) const;

private:
    QString m_name;
};

// A database created empty, without the accounting tables (for the list of data files).
class TestDatabase {
public:
    explicit TestDatabase(const QString& name);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// A session of its own, writable, that holds a lock on a table of a database until it is
// destroyed: another session sharing the server, as the accounting application may be.
class HeldLock {
public:
    HeldLock(const QString& database, const QString& lockStatement);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    QString m_connection;
};

// The password of SYSTEM changed for a test, and put back when it ends, over a connection opened
// before the change. Only for a test that runs with no other beside it.
class ChangedPassword {
public:
    explicit ChangedPassword(const QString& password);
    ~ChangedPassword();
    ChangedPassword(const ChangedPassword&) = delete;
    ChangedPassword& operator=(const ChangedPassword&) = delete;

private:
    void set(const QString& password);
    QString m_connection;
};
