/*
 * Pastes the copied item beneath the tree's current item. A cut fault-tree node goes to
 * CPasteFaultTreeNodeCommand instead. Any other item first passes the sibling-name check.
 * CItemPaste::Decide then chooses a hazard paste, a system paste or a refusal from the
 * destination's kind and the copied kind. The paste runs under a wait cursor and a progress
 * dialog. On success the copy buffer is cleared and the destination is selected again. The rename
 * prompt goes through a static hook, so tests can replace the dialog.
 */
#include "shell/commands/PasteItemCommand.h"

#include "common/Prompter.h"
#include "forms/ui/CopyItemRenameDlg.h"
#include "model_edit/ItemPaste.h"
#include "shell/LeftView.h"
#include "shell/commands/PasteFaultTreeNodeCommand.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/CopyProgressDialog.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace
{
// A function-local static, created on first use. While it is empty the real rename dialog is
// shown.
CPasteItemCommand::AskName& AskNameHook()
{
    static CPasteItemCommand::AskName hook;
    return hook;
}

// Returns an empty string when the dialog is not accepted, and NameIsFree takes that as giving up
// the paste.
QString AskNewName(const QString& taken, QWidget* parent)
{
    if (AskNameHook())
        return AskNameHook()(taken);
    CCopyItemRenameDlg dialog(taken, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.NewName() : QString();
}
} // namespace

void CPasteItemCommand::SetAskName(AskName askName)
{
    // Applies to every later paste; setting an empty function brings back the dialog.
    AskNameHook() = std::move(askName);
}

const CSessionState::CCopyBuffer& CPasteItemCommand::Copied() const
{
    return m_App.m_Session.Copied();
}

// Loops until no child of the destination has both the copied label and the copied kind. On each
// clash it asks whether to rename, asks for a name and renames the copy in the session. The next
// pass then re-reads Copied(), so a new name that clashes again is asked about again. Returns
// false as soon as the user declines or returns an empty name.
bool CPasteItemCommand::NameIsFree()
{
    // Used without a null check, because Execute calls this only after it has checked the
    // destination.
    QTreeWidgetItem* destination = m_Tree.currentItem();
    for (;;)
    {
        bool taken = false;
        for (int i = 0; i < destination->childCount() && !taken; ++i)
            taken = destination->child(i)->text(0) == Copied().Label &&
                    CLeftView::KindOf(destination->child(i)) == Copied().Kind;
        if (!taken)
            return true;
        CPrompter::Status(
            QStringLiteral("The destination already has an item with the same name........"));
        if (!CPrompter::Ask(QStringLiteral("The destination already has an Item - \"") +
                            Copied().Label +
                            QStringLiteral("\"\nWould you like copy with a different name?")))
            return false;
        const QString name = AskNewName(Copied().Label, m_Tree.window());
        if (name.isEmpty())
            return false;
        m_App.m_Session.RenameCopy(name);
    }
}

void CPasteItemCommand::Execute()
{
    QTreeWidgetItem* destination = m_Tree.currentItem();
    // This runs before NameIsFree, so a cut fault-tree node never goes through the sibling-name
    // check.
    if (destination && m_Tree.HasCopy() && Copied().Kind == CItemKind::FaultTreeNode)
    {
        // A cut gate or event moves into the selected gate.
        CPasteFaultTreeNodeCommand(m_App, m_Tree).Execute();
        return;
    }
    if (!destination || !m_Tree.HasCopy() || !NameIsFree())
        return;
    const CItemPaste::Verdict verdict =
        CItemPaste::Decide(CLeftView::KindOf(destination), Copied().Kind);
    if (verdict == CItemPaste::Verdict::Refused)
    {
        CPrompter::Message(QStringLiteral("Cannot paste copied Item here"),
                           CPrompter::Icon::Warning);
        CPrompter::Status(QStringLiteral("cannot paste the Selected Item ......."));
        return;
    }

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every return below, including the failure branch.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    CCopyProgressDialog progress(m_Tree.window(), QStringLiteral("Pasting the copied item..."));
    CItemPaste paste(*m_App.m_pModelStore);
    paste.SetProgress(progress.Callback());
    const int target = CLeftView::ValueOf(destination);
    // The value of the destination's root item is passed as eventSysId.
    const int eventSysId = CLeftView::ValueOf(CLeftView::RootOf(destination));
    const bool hazard = verdict == CItemPaste::Verdict::PasteHazard;
    CCopiedItem made;
    const bool pasted =
        hazard ? paste.PasteHazard(Copied().Value, target, Copied().Label, eventSysId, made)
               : paste.PasteSystem(Copied().Value, target, Copied().Label, eventSysId, made);
    // On failure the copy buffer is kept, so the same item can be pasted again.
    if (!pasted)
    {
        CPrompter::Status(hazard ? QStringLiteral("Hazard Details Not Saved.Please verify the "
                                                  "data ............")
                                 : QStringLiteral("Subsystem Details Not Saved.Please Verify the "
                                                  "Data........."));
        return;
    }
    CPrompter::Status(hazard ? QStringLiteral("Hazard Details Added Successfully .............")
                             : QStringLiteral("Subsystem Details added successfully........."));
    // The buffer is emptied only after a successful paste.
    m_Tree.ClearCopyBuffer();
    CPrompter::Status(QStringLiteral("Pasted the Selected Item ......."));
    m_Tree.setFocus();
    m_Tree.setCurrentItem(destination);
}
