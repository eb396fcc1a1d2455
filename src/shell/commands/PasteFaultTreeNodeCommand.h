#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Paste of a cut gate or event into the selected gate (or tree's top) of the same version.
class CPasteFaultTreeNodeCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
