#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

// A copy of the test server's ODBC configuration with lines added to the data source edb's
// section (and to the driver's, where given), in force for the test process and the programs it
// starts (through ODBCINI and ODBCSYSINI) while it lives.
class ScopedDataSource {
public:
    explicit ScopedDataSource(const QString& dataSourceLines, const QString& driverLines = {})
        : m_odbcIni(qgetenv("ODBCINI")), m_odbcSysIni(qgetenv("ODBCSYSINI")) {
        if (!m_folder.isValid())
            throw std::runtime_error("cannot make a folder for the data source");
        copy(QString::fromLocal8Bit(m_odbcIni), QStringLiteral("odbc.ini"), dataSourceLines);
        copy(QString::fromLocal8Bit(m_odbcSysIni) + QStringLiteral("/odbcinst.ini"),
             QStringLiteral("odbcinst.ini"), driverLines);
        qputenv("ODBCINI", m_folder.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
        qputenv("ODBCSYSINI", m_folder.path().toLocal8Bit());
    }
    ~ScopedDataSource() {
        qputenv("ODBCINI", m_odbcIni);
        qputenv("ODBCSYSINI", m_odbcSysIni);
    }
    ScopedDataSource(const ScopedDataSource&) = delete;
    ScopedDataSource& operator=(const ScopedDataSource&) = delete;

private:
    // Each file holds the one section the test server writes, so lines at its end belong to it.
    void copy(const QString& from, const QString& name, const QString& lines) {
        QFile original(from), copy(m_folder.filePath(name));
        if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) ||
            copy.write(original.readAll() + lines.toUtf8() + '\n') < 0)
            throw std::runtime_error("cannot copy " + from.toStdString());
    }

    QByteArray m_odbcIni, m_odbcSysIni;
    QTemporaryDir m_folder;
};
