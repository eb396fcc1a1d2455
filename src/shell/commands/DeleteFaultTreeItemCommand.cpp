/*
 * Deletes from a fault tree by building a CFaultTreeEditRequest and submitting it after a
 * confirmation. A node under a gate is removed from that gate; otherwise the selected tree is
 * deleted.
 */
#include "shell/commands/DeleteFaultTreeItemCommand.h"

#include "common/Prompter.h"

void CDeleteFaultTreeItemCommand::Execute()
{
    if (!ReadSelected())
        return;
    const CFaultTreeRows::Tree* tree = SelectedTree();
    const CFaultTreeRows::Node* node = SelectedNode();
    const CFaultTreeRows::Node* parent = ParentGate();
    if (!tree && !node)
        return;
    // The node case is tried first. A node with no parent gate is a top and falls through to the
    // tree case.
    if (node && parent)
    {
        if (!CPrompter::Ask(QStringLiteral("Are you sure you want to remove %1 from %2? What is "
                                           "under it goes too unless another gate uses it.")
                                .arg(node->name, parent->name)))
            return;
        CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::Remove);
        request.name = node->name;
        request.gate = parent->name;
        Submit(request);
        return;
    }
    // A selected top with no tree resolved does nothing.
    if (!tree)
        return;
    // A tree's top deletes its tree; linked numbers keep the tree's last value.
    if (!CPrompter::Ask(QStringLiteral("Are you sure you want to delete the fault tree %1 with "
                                       "its gates and events? Numbers taken from it keep their "
                                       "last values.")
                            .arg(tree->name)))
        return;
    CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::DeleteTree);
    request.name = tree->name;
    Submit(request);
}
