#pragma once

#include "shell/commands/AddItemCommand.h"

// Add Subsystem... of the system tree: the subsystem form for a new subsystem below the selected
// item.
class CAddSubsystemCommand : public CAddItemCommand
{
public:
    using CAddItemCommand::CAddItemCommand;

protected:
    CItemKind Kind() const override;
    bool RunForm(int parentId, int& id, QString& name) override;
};
