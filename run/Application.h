#pragma once

// The front ends' one door: the window and quillon-cli reach the books, the files and the folders
// through what this header declares and the interface it brings (the session, the data files and
// their company record, the settings, the program folder, the run, its tally, the check). They
// include nothing of db/, month/, returns/ or validation/ themselves; the build refuses it.

#include "db/CompanyTables.h"
#include "db/ConnectionString.h"
#include "db/DataFileSelection.h"
#include "db/DataFiles.h"
#include "db/DbSession.h"
#include "db/PasswordSetting.h"
#include "db/UserSettings.h"
#include "month/MonthCode.h"
#include "month/ProgramFolder.h"
#include "returns/FileCheck.h"
#include "returns/ReturnPaths.h"
#include "run/GenerationRun.h"
#include "run/TallyTable.h"

#include <QStringList>
#include <vector>

namespace quillon {

// The program folder of this program: the setting's, else its executable's folder where that holds
// XSD and can be written, else an earlier version's folder, else Quillon in the documents folder.
ProgramFolderChoice ChooseThisProgramFolder();

// The month folder of a month number (1 to 12) in a program folder.
QString MonthFolderOf(const QString& programFolder, int month);

// Checks upload files against the schemas of a program folder, as Check File and quillon-cli
// --check do.
std::vector<FileCheck> CheckFiles(const QStringList& paths, const QString& programFolder,
                                  ErrorList& errors, QStringList& messages);

} // namespace quillon
