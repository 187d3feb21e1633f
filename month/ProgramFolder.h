#pragma once

#include <QString>

namespace quillon {

// The program folder: where the schemas are read (its XSD folder) and the month folders written.
struct ProgramFolderChoice {
    enum Source {
        Setting,    // paths/programFolder of the user's settings file
        Executable, // the executable's own folder: it holds XSD and can be written (a build folder,
                    // a copied folder)
        UserData,   // the folder of an earlier version in the user's data folder (an installed
                    // program), or the one made on first use on Windows
        Documents,  // Quillon in the user's documents folder, made on first use (an installed
                    // program)
    };
    QString folder; // empty when none can be used
    Source source = Executable;
    QString problem;         // why none can be used
    bool notYetMade = false; // looked for only: the folder of first use, which is not there yet
};

// Whether the choice makes the folder of first use where it is not there yet, or only looks.
enum class FirstUse { Make, Look };

// The key of the setting that names the program folder.
inline const QString kProgramFolderKey = QStringLiteral("paths/programFolder");

// Chooses the program folder of a program whose executable is in that folder: the setting where
// it is given (the folder must exist), else the executable's folder where it holds XSD and can be
// written, else an earlier version's folder in the user's data folder where it holds XSD, else
// NewProgramFolder, made with an empty XSD folder on first use.
ProgramFolderChoice ChooseProgramFolder(const QString& executableFolder,
                                        FirstUse firstUse = FirstUse::Make);

// The folder of the program's executable.
QString ExecutableFolder();
// The native paths of a month's folder (04) and of the schemas' folder (XSD) in a program folder.
QString MonthFolder(const QString& programFolder, const QString& monthCode);
QString SchemaFolder(const QString& programFolder);

} // namespace quillon
