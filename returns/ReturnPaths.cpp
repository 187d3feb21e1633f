#include "returns/ReturnPaths.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

namespace {
QString Joined(const QString& folder, const QString& name) {
    return QDir::toNativeSeparators(QDir(folder).filePath(name));
}
} // namespace

QString ReturnFileName(const QString& monthCode, const ReturnKind& kind) {
    return kind.fileBaseName + monthCode + QStringLiteral(".xml");
}

QString ReturnFilePath(const QString& programFolder, const QString& monthCode,
                       const ReturnKind& kind) {
    return Joined(MonthFolder(programFolder, monthCode), ReturnFileName(monthCode, kind));
}

QString SchemaPathIn(const QString& schemaFolder, const ReturnKind& kind) {
    return Joined(schemaFolder, kind.schemaFile);
}

QString SchemaPath(const QString& programFolder, const ReturnKind& kind) {
    return SchemaPathIn(SchemaFolder(programFolder), kind);
}

QStringList MissingSchemas(const QString& programFolder) {
    QStringList missing;
    for (const ReturnKind* kind : FileKinds())
        if (!QFileInfo(SchemaPath(programFolder, *kind)).isFile())
            missing << kind->schemaFile;
    return missing;
}

} // namespace quillon
