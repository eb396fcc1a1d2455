#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Edit on a fault tree (its name and description) or on one of its gates and events (its form).
class CEditFaultTreeItemCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
