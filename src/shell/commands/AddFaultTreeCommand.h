#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Add Fault Tree: a new tree of the selected version, with its top gate.
class CAddFaultTreeCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
