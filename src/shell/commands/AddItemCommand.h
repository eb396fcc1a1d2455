#pragma once

#include "common/ItemRef.h"
#include "shell/commands/TreeFormCommand.h"

#include <QString>

// Add Subsystem, Add Function and Add Hazard: the form for a new item below the selected one;
// after OK the item joins the tree under it. The three differ only in their form and picture.
class CAddItemCommand : public CTreeFormCommand
{
public:
    using CTreeFormCommand::CTreeFormCommand;

    void Execute() override;

protected:
    // The tree picture (kind) of the new item.
    virtual CItemKind Kind() const = 0;
    // Runs the form for a new item below parentId; true on OK with the new item's id and name.
    virtual bool RunForm(int parentId, int& id, QString& name) = 0;
};
