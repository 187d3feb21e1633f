#include "returns/ReturnPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace quillon {

namespace {
QString Joined(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}
} // namespace

QString ExecutableFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString MonthFolder(const QString& programFolder, const QString& monthCode) {
    return Joined(programFolder, monthCode);
}

QString ReturnFileName(const QString& monthCode, const ReturnKind& kind) {
    return kind.fileBaseName + monthCode + QStringLiteral(".xml");
}

QString ReturnFilePath(const QString& programFolder, const QString& monthCode,
                       const ReturnKind& kind) {
    return Joined(MonthFolder(programFolder, monthCode), ReturnFileName(monthCode, kind));
}

QString SchemaFolder(const QString& programFolder) {
    return Joined(programFolder, QStringLiteral("XSD"));
}

QString SchemaPathIn(const QString& schemaFolder, const ReturnKind& kind) {
    return Joined(schemaFolder, kind.schemaFile);
}

QString SchemaPath(const QString& programFolder, const ReturnKind& kind) {
    return SchemaPathIn(SchemaFolder(programFolder), kind);
}

} // namespace quillon
