#pragma once

#include "shell/commands/AddNodeCommand.h"

// Add > Accident... of the editor: an accident ending a Yes or No branch.
class CAddAccidentCommand : public CAddNodeCommand
{
public:
    using CAddNodeCommand::CAddNodeCommand;

protected:
    bool AllowedUnderHazard() const override { return false; }
    int AddThroughForm(int parentId, int branch) override;
};
