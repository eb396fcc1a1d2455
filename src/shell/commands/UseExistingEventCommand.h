#pragma once

#include "shell/commands/FaultTreeCommand.h"

// Use Existing Event: a basic or house event of the version becomes an input of the selected
// gate too, shared with wherever else it is used.
class CUseExistingEventCommand : public CFaultTreeCommand
{
public:
    using CFaultTreeCommand::CFaultTreeCommand;
    void Execute() override;
};
