#pragma once

#include "returns/ReturnKind.h"

#include <QString>

namespace quillon {

// The folder of the program's executable.
QString ExecutableFolder();

// The name of a kind's file for a month: Refile_pur04.xml.
QString ReturnFileName(const QString& monthCode, const ReturnKind& kind);

// Full native paths under a program folder.
QString MonthFolder(const QString& programFolder, const QString& monthCode);
QString ReturnFilePath(const QString& programFolder, const QString& monthCode,
                       const ReturnKind& kind);
QString SchemaPath(const QString& programFolder, const ReturnKind& kind);
// The folder of the schemas under a program folder (XSD), and a kind's schema in such a folder.
QString SchemaFolder(const QString& programFolder);
QString SchemaPathIn(const QString& schemaFolder, const ReturnKind& kind);

} // namespace quillon
