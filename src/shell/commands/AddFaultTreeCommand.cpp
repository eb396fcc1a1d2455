/*
 * Reads the selected item, opens an empty fault tree form, and on OK submits an AddTree request
 * that carries the new tree and its top gate.
 */
#include "shell/commands/AddFaultTreeCommand.h"

#include "common/Prompter.h"
#include "forms/ui/FaultTreeDlg.h"

void CAddFaultTreeCommand::Execute()
{
    if (!ReadSelected())
        return;
    CPrompter::Status(QStringLiteral("Add a fault tree to the version......."));
    CFaultTreeDlg form({}, true, &m_Tree);
    if (form.exec() != QDialog::Accepted)
        return;
    CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::AddTree);
    request.tree = form.Tree();
    request.node = form.TopGate();
    Submit(request);
}
