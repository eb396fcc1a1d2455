/*
 * Edits the selected fault tree item: after reading the version's trees, it opens the gate or
 * event form when a node is selected, otherwise the tree's form. The same form object is shown
 * again after a refused or failed submit, so what was entered stays; Cancel ends without writing.
 */
#include "shell/commands/EditFaultTreeItemCommand.h"

#include "common/Prompter.h"
#include "forms/ui/FaultTreeDlg.h"
#include "forms/ui/FaultTreeNodeDlg.h"

void CEditFaultTreeItemCommand::Execute()
{
    if (!ReadSelected())
        return;
    // The node branch only leaves by returning, so the tree form is reached only when no node is
    // selected.
    if (const CFaultTreeRows::Node* node = SelectedNode())
    {
        CPrompter::Status(QStringLiteral("Edit the gate or event here......."));
        CFaultTreeNodeDlg form(CFaultTreeNodeDlg::KindOf(*node), *node, false, &m_Tree);
        for (;;)
        {
            if (form.exec() != QDialog::Accepted)
                return;
            CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::EditNode);
            // The name comes from the stored row, not the form, so the request carries the name
            // before the edit next to the form's new values.
            request.name = node->name;
            request.node = form.Node();
            if (Submit(request))
                return;
        }
    }
    if (const CFaultTreeRows::Tree* tree = SelectedTree())
    {
        CPrompter::Status(QStringLiteral("Edit the fault tree details here......."));
        CFaultTreeDlg form(*tree, false, &m_Tree);
        for (;;)
        {
            if (form.exec() != QDialog::Accepted)
                return;
            CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::EditTree);
            request.name = tree->name;
            request.tree = form.Tree();
            if (Submit(request))
                return;
        }
    }
}
