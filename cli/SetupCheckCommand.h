#pragma once

#include "cli/CliCommand.h"

namespace quillon {

// --check-setup: each step of the set-up checked in the order it is done, with how to put right
// what is wrong; it needs nothing to be right beforehand and changes nothing.
class SetupCheckCommand : public CliCommand {
public:
    using CliCommand::CliCommand;
    int execute() override;
};

} // namespace quillon
