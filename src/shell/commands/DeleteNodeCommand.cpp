#include "shell/commands/DeleteNodeCommand.h"

#include "common/Prompter.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "model_edit/EventNodeEdit.h"
#include "shell/QuillonToolSetApp.h"

void CDeleteNodeCommand::Execute()
{
    QTreeWidgetItem* selected = m_View.currentItem();
    const CItemKind kind = CDrawEventTreeView::KindOf(selected);
    if (kind != CItemKind::Event && kind != CItemKind::Accident)
        return;
    if (!CPrompter::Ask(QuestionText))
        return;
    // The editor and the diagram follow the model: the branch above is selected then.
    CEventNodeEdit(*m_App.m_pModelStore).SoftDelete(CDrawEventTreeView::ValueOf(selected));
}
