#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace quillon {

// One step of a computer's set-up for Quillon, as the set-up check found it.
struct SetupStep {
    enum Status {
        Ok,
        Fault,      // text says what is wrong and how to put it right
        NotChecked, // a step before it failed, which it needs; text says which
    };
    QString step; // its key: settings, dataSource, driver, server, login, dataFiles,
                  // programFolder, schema, monthFolders
    QString name; // as shown: "Settings file", "Schema eval_pur.xsd"
    Status status = Ok;
    QString text; // what was found, or what is wrong and the fix
};

// What the check is given: the program folder asked for (--folder; empty: the program's own
// choice), and the password where the window has one (typed at start-up, or the configured one).
struct SetupCheckRequest {
    QString folder;
    std::optional<QString> password;
};

// Checks each step of the set-up in the order it is done: the settings file, the data source edb,
// its driver, the server, the login as SYSTEM, the data files, the program folder, each of the
// four schemas, the month folders. Reads only: nothing is written, made or changed (the program
// folder of first use is not made).
std::vector<SetupStep> CheckSetup(const SetupCheckRequest& request);

// Whether every step is OK.
bool SetupIsSound(const std::vector<SetupStep>& steps);

// The check as lines of text, a step a line ("OK    Settings file: ..."), and the verdict last.
QString SetupText(const std::vector<SetupStep>& steps);

} // namespace quillon
