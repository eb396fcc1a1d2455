#pragma once

#include "shell/commands/AddNodeCommand.h"

// Add > Event... of the editor: an event under the hazard or a Yes or No branch.
class CAddEventCommand : public CAddNodeCommand
{
public:
    using CAddNodeCommand::CAddNodeCommand;

protected:
    bool AllowedUnderHazard() const override { return true; }
    int AddThroughForm(int parentId, int branch) override;
};
