#include "shell/commands/AddItemCommand.h"

#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

void CAddItemCommand::Execute()
{
    QTreeWidgetItem* selected = m_Tree.currentItem();
    int id = 0;
    QString name;
    if (selected && RunForm(m_App.m_Session.SelectedValue(), id, name))
    {
        // Hazards come first below an item, then its subsystems and functions.
        QTreeWidgetItem* item = m_Tree.InsertItem(selected, Kind(), name, id);
        if (Kind() == CItemKind::Hazard)
        {
            int at = 0;
            while (at < selected->childCount() - 1 &&
                   CLeftView::KindOf(selected->child(at)) == CItemKind::Hazard)
                ++at;
            if (at < selected->childCount() - 1)
                selected->insertChild(at, selected->takeChild(selected->indexOfChild(item)));
        }
        m_Tree.expandAll();
        m_Tree.viewport()->update();
    }
    m_Tree.setFocus();
    if (selected)
        m_Tree.setCurrentItem(selected);
}
