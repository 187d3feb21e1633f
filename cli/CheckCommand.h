#pragma once

#include "cli/CliCommand.h"

namespace quillon {

// --check FILE...: upload files checked against the program folder's schemas, each with its
// verdict; it needs no server. The exit status is the worst verdict's.
class CheckCommand : public CliCommand {
public:
    CheckCommand(const CliArguments& arguments, QString programFolder)
        : CliCommand(arguments), m_programFolder(std::move(programFolder)) {}
    int execute() override;

private:
    const QString m_programFolder;
};

} // namespace quillon
