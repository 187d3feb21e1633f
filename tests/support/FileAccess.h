#pragma once

#include <QFile>
#include <QString>

// Gives a file the access of the Unix permission bits: on Windows as an access list of its own,
// the user for the owner's bits and Everyone for the group's and others', with nothing inherited.
// False where the file does not have that access afterwards: wine, for one, keeps no access list
// of its own but shows the Unix mode as one.
bool SetFileAccess(const QString& path, QFile::Permissions permissions);
