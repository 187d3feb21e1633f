#pragma once

#include "month/ProgramFolder.h"
#include "returns/ReturnKind.h"

#include <QString>

namespace quillon {

struct ReturnContext;

// The name of a kind's file for a month: Refile_pur04.xml.
QString ReturnFileName(const QString& monthCode, const ReturnKind& kind);

// The folder whose schemas a program folder's files are checked against: the program folder's XSD
// where it holds any of the kinds' schemas, else the first folder for all users that does
// (quillon/XSD under the XDG data folders: ~/.local/share, then /usr/local/share, /usr/share),
// else the program folder's XSD, where the note asks for them.
QString SchemasFolder(const QString& programFolder);
// The folders for all users, in the order they are looked in.
QStringList SharedSchemaFolders();

// Full native paths under a program folder.
QString ReturnFilePath(const QString& programFolder, const QString& monthCode,
                       const ReturnKind& kind);
QString SchemaPath(const QString& programFolder, const ReturnKind& kind);
// A kind's schema in a folder of schemas.
QString SchemaPathIn(const QString& schemaFolder, const ReturnKind& kind);
// The schema a run's file of the kind is checked against, where the run's context says it lies.
QString SchemaFileOf(const ReturnContext& context, const ReturnKind& kind);

// The schema files that the program folder's schemas folder lacks, by name; empty when all are
// there.
QStringList MissingSchemas(const QString& programFolder);

} // namespace quillon
