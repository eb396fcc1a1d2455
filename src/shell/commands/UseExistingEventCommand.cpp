/*
 * Offers the basic and house events of the version that the target gate does not already take,
 * sorted without regard to case, and submits the one picked as a UseExisting request for that
 * gate.
 */
#include "shell/commands/UseExistingEventCommand.h"

#include "common/Prompter.h"

#include <QInputDialog>

void CUseExistingEventCommand::Execute()
{
    if (!ReadSelected())
        return;
    const QString gate = TargetGate();
    const CFaultTreeRows::Node* target = nullptr;
    // There is no break: if names repeat, the last node with the gate's name is taken.
    for (const CFaultTreeRows::Node& n : std::as_const(m_Rows.nodes))
        if (n.name == gate)
            target = &n;
    if (!target)
        return;
    QStringList names;
    for (const CFaultTreeRows::Node& n : std::as_const(m_Rows.nodes))
        if (!n.IsGate() && !target->inputs.contains(n.name))
            names << n.name;
    if (names.isEmpty())
    {
        CPrompter::Message(QStringLiteral("The version has no basic or house event that %1 "
                                          "does not take already.")
                               .arg(gate));
        return;
    }
    names.sort(Qt::CaseInsensitive);
    bool ok = false;
    // The list cannot be edited and its first entry is preselected; a cancel or an empty choice
    // submits nothing.
    const QString name = QInputDialog::getItem(
        &m_Tree, QStringLiteral("Use Existing Event"),
        QStringLiteral("&Event of the version to use in %1 too:").arg(gate), names, 0, false,
        &ok);
    if (!ok || name.isEmpty())
        return;
    CFaultTreeEditRequest request = Request(CFaultTreeEditRequest::Kind::UseExisting);
    request.gate = gate;
    request.name = name;
    Submit(request);
}
