/*
 * Cuts a fault-tree gate or event. After the shared selection read, the node's id and name and its
 * parent gate's name are stored in the session's copy slot for a later Paste.
 */
#include "shell/commands/CutFaultTreeNodeCommand.h"

#include "common/Prompter.h"
#include "shell/QuillonToolSetApp.h"

void CCutFaultTreeNodeCommand::Execute()
{
    if (!ReadSelected())
        return;
    const CFaultTreeRows::Node* node = SelectedNode();
    const CFaultTreeRows::Node* parent = ParentGate();
    if (!node)
        return;
    // A node without a parent gate is the top of its tree, which cannot be cut.
    if (!parent)
    {
        CPrompter::Message(QStringLiteral("%1 is the top of its tree: only an input of a gate "
                                          "can be cut.")
                               .arg(node->name));
        return;
    }
    m_App.m_Session.SetCopy(CItemKind::FaultTreeNode, node->id, node->name, parent->name);
    CPrompter::Status(QStringLiteral("%1 is cut: select the gate to paste it into.")
                          .arg(node->name));
}
