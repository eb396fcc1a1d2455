#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Delete on a fault tree (the tree, and what no other tree uses) or on a gate or event (taken
// out of its gate, with what then nothing uses); a tree's top deletes the tree.
class CDeleteFaultTreeItemCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
