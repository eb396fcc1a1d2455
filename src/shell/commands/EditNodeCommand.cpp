/*
 * Edits the editor's selected event or accident node through its form, then selects the node again
 * and announces a save into a new version.
 */
#include "shell/commands/EditNodeCommand.h"

#include "event_tree_views/ui/DrawEventTreeView.h"
#include "forms/ui/AccidentWindow.h"
#include "forms/ui/EventTreeWindow.h"
#include "shell/QuillonToolSetApp.h"

void CEditNodeCommand::Execute()
{
    QTreeWidgetItem* selected = m_View.currentItem();
    const CItemKind kind = CDrawEventTreeView::KindOf(selected);
    if (kind != CItemKind::Event && kind != CItemKind::Accident)
        return;
    const int eventId = CDrawEventTreeView::ValueOf(selected);
    std::unique_ptr<CEventNodeForm> form;
    if (kind == CItemKind::Accident)
        form = std::make_unique<CAccidentWindow>(m_App, &m_View);
    else
        form = std::make_unique<CEventTreeWindow>(m_App, &m_View);
    form->SetExistingNode(eventId);
    // A form that could not load the node, or a Cancel, ends the command with no reselection and
    // no announcement.
    if (!form->Loaded() || RunForm(*form) != QDialog::Accepted)
        return;
    form.reset();
    m_View.SelectNode(eventId);
    AnnounceNewVersion();
}
