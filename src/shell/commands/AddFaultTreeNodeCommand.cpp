/*
 * Adds a gate, basic event or house event as an input of the targeted gate, stopping with a
 * message when no gate is targeted. The node starts with a kind matching the command: basic,
 * house, or "or" for a gate.
 */
#include "shell/commands/AddFaultTreeNodeCommand.h"

#include "common/Prompter.h"

void CAddFaultTreeNodeCommand::Execute()
{
    if (!ReadSelected())
        return;
    const QString gate = TargetGate();
    if (gate.isEmpty())
    {
        CPrompter::Message(QStringLiteral("Please select a fault tree or one of its gates: only "
                                          "a gate takes inputs."));
        return;
    }
    CFaultTreeRows::Node node;
    node.kind = m_Kind == CFaultTreeNodeDlg::Kind::Basic   ? CFaultTreeRows::Basic
                : m_Kind == CFaultTreeNodeDlg::Kind::House ? CFaultTreeRows::House
                                                           : QStringLiteral("or");
    CFaultTreeNodeDlg form(m_Kind, node, true, &m_Tree);
    // The same form object is reused on each pass, so the loop ends only on Cancel or on a submit
    // the store accepts.
    for (;;)
    {
        if (form.exec() != QDialog::Accepted)
            return;
        CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::AddNode);
        request.gate = gate;
        request.node = form.Node();
        if (Submit(request))
            return;
        // A taken name or the like: the form comes back with what was typed.
    }
}
