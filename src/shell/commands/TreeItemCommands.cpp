/*
 * Binds the tree's Delete, Copy and Paste ids to handlers that build a new command object on each
 * call and run it once.
 */
#include "shell/commands/TreeItemCommands.h"

#include "common/CommandIds.h"
#include "shell/LeftView.h"
#include "shell/commands/CopyItemCommand.h"
#include "shell/commands/DeleteItemCommand.h"
#include "shell/commands/PasteItemCommand.h"

void CTreeItemCommands::Install(CQuillonToolSetApp& app, CLeftView& tree)
{
    // app and tree are captured by reference, so both must outlive the handlers the tree keeps.
    tree.SetCommandHandler(CommandId::Delete,
                           [&app, &tree] { CDeleteItemCommand(app, tree).Execute(); });
    tree.SetCommandHandler(CommandId::Copy, [&tree] { CCopyItemCommand(tree).Execute(); });
    tree.SetCommandHandler(CommandId::Paste,
                           [&app, &tree] { CPasteItemCommand(app, tree).Execute(); });
}
