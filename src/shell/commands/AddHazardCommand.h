#pragma once

#include "shell/commands/AddItemCommand.h"

// Add Hazard... of the system tree: the hazard form for a new hazard below the selected item.
class CAddHazardCommand : public CAddItemCommand
{
public:
    using CAddItemCommand::CAddItemCommand;

protected:
    CItemKind Kind() const override;
    bool RunForm(int parentId, int& id, QString& name) override;
};
