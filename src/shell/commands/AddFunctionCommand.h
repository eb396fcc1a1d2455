#pragma once

#include "shell/commands/AddItemCommand.h"

// Add Function... of the system tree: the function form for a new function below the selected item.
class CAddFunctionCommand : public CAddItemCommand
{
public:
    using CAddItemCommand::CAddItemCommand;

protected:
    CItemKind Kind() const override;
    bool RunForm(int parentId, int& id, QString& name) override;
};
