#include "shell/commands/AddItemCommand.h"

#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

void CAddItemCommand::Execute()
{
    const QTreeWidgetItem* selected = m_Tree.currentItem();
    if (!selected)
    {
        m_Tree.setFocus();
        return;
    }
    const CItemKind kind = CLeftView::KindOf(selected);
    const int value = CLeftView::ValueOf(selected);
    int id = 0;
    QString name;
    // The tree shows the new item once it is written (hazards first below an item, then its
    // subsystems and functions); the selection stays where it was.
    RunForm(m_App.m_Session.SelectedValue(), id, name);
    m_Tree.setFocus();
    if (QTreeWidgetItem* again = m_Tree.FindItem(kind, value))
        m_Tree.setCurrentItem(again);
}
