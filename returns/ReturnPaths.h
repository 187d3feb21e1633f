#pragma once

#include "month/ProgramFolder.h"
#include "returns/ReturnKind.h"

#include <QString>

namespace quillon {

// The name of a kind's file for a month: Refile_pur04.xml.
QString ReturnFileName(const QString& monthCode, const ReturnKind& kind);

// Full native paths under a program folder.
QString ReturnFilePath(const QString& programFolder, const QString& monthCode,
                       const ReturnKind& kind);
QString SchemaPath(const QString& programFolder, const ReturnKind& kind);
// A kind's schema in a folder of schemas.
QString SchemaPathIn(const QString& schemaFolder, const ReturnKind& kind);

// The schema files the program folder's XSD lacks, by name; empty when all are there.
QStringList MissingSchemas(const QString& programFolder);

} // namespace quillon
