#pragma once

#include "shell/commands/EventTreeCommand.h"

// Edit... of the editor: the event or accident form for the selected node; after OK the tree is
// rebuilt, and a change saved into a new version of the system is announced.
class CEditNodeCommand : public CEventTreeCommand
{
public:
    using CEventTreeCommand::CEventTreeCommand;

    void Execute() override;
};
