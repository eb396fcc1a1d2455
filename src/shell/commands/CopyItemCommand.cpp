/*
 * Handles Copy on the system tree. System versions and fault-tree items are refused with a
 * message. Any other selected item goes to the tree's copy buffer with its kind, value and
 * first-column text.
 */
#include "shell/commands/CopyItemCommand.h"

#include "common/Prompter.h"
#include "shell/LeftView.h"

void CCopyItemCommand::Execute()
{
    CPrompter::Status(QStringLiteral("Copy the Selected Item......."));
    QTreeWidgetItem* item = m_Tree.currentItem();
    const CItemKind kind = CLeftView::KindOf(item);
    if (kind == CItemKind::System)
    {
        CPrompter::Message(QStringLiteral("Cannot Copy System"), CPrompter::Icon::Warning);
        CPrompter::Status(QStringLiteral("System Cannot be copied......."));
        return;
    }
    if (IsFaultTreeItem(kind))
    {
        CPrompter::Message(QStringLiteral("A gate or event of a fault tree moves with Cut "
                                          "(Ctrl+X) and Paste, and is shared with Use Existing "
                                          "Event..."));
        return;
    }
    // With no current item, nothing is copied and only the status line has changed.
    if (item)
        m_Tree.SetCopyBuffer(kind, CLeftView::ValueOf(item), item->text(0));
}
