#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Cut on a gate or event of a fault tree: it is kept to be pasted into another gate of the
// version (Paste moves it with what is under it).
class CCutFaultTreeNodeCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
