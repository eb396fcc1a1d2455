/*
 * Moves a cut fault-tree gate or event into the target gate, using ReadSelected, TargetGate,
 * m_Rows, Request and Submit from CFaultTreeCommand. The cut node must appear among m_Rows' nodes
 * with both the same id and the same name; otherwise the paste is refused with a warning. The copy
 * buffer is emptied only when Submit succeeds.
 */
#include "shell/commands/PasteFaultTreeNodeCommand.h"

#include "common/Prompter.h"
#include "shell/QuillonToolSetApp.h"

void CPasteFaultTreeNodeCommand::Execute()
{
    const CSessionState::CCopyBuffer cut = m_App.m_Session.Copied();
    if (!ReadSelected() || cut.Kind != CItemKind::FaultTreeNode)
        return;
    const QString gate = TargetGate();
    if (gate.isEmpty())
        return;
    bool ofVersion = false;
    // Every node is checked. An id match alone is not enough, because the name must also equal the
    // cut label.
    for (const CFaultTreeRows::Node& n : std::as_const(m_Rows.nodes))
        ofVersion = ofVersion || (n.id == cut.Value && n.name == cut.Label);
    if (!ofVersion)
    {
        CPrompter::Message(QStringLiteral("%1 was cut from another version: it can be pasted "
                                          "into a gate of its own version only.")
                               .arg(cut.Label),
                           CPrompter::Icon::Warning);
        return;
    }
    CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::Move);
    request.name = cut.Label;
    request.fromGate = cut.From;
    request.gate = gate;
    if (Submit(request))
        m_App.m_Session.ClearCopy();
}
