#include "shell/commands/AddAccidentCommand.h"

#include "event_tree_views/EventTreeOutline.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/AccidentWindow.h"
#include "shell/QuillonToolSetApp.h"

QTreeWidgetItem* CAddAccidentCommand::AddThroughForm(QTreeWidgetItem* under, int parentId,
                                                     int branch)
{
    CAccidentWindow form(m_App, &m_View);
    form.SetNewNode(parentId, branch);
    if (RunForm(form) != QDialog::Accepted)
        return nullptr;
    const double probability = CEventTreeOutline::PathProbability(
        *m_App.m_pModelStore, m_App.m_CurrentHazardId, parentId, branch);
    return m_View.InsertAccident(under, form.Name(), form.EventId(), probability);
}
