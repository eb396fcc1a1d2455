#pragma once

#include "common/ui/ContextHelp.h"
#include "forms/ui/SystemTreeItems.h"
#include "model_edit/SystemOutline.h"

#include <QTreeWidget>

#include <functional>

class CCommandRegistry;
class CQuillonToolSetApp;
class QMenu;

// The system tree: every live version of the open system with its subsystems, functions and
// hazards. Its selection decides which system and hazard the rest of the window works on; it
// keeps the session state's selection and open system up to date, and the model commands are
// offered while it is the active view.
class CLeftView : public QTreeWidget, public CContextHelp
{
    Q_OBJECT
public:
    explicit CLeftView(CQuillonToolSetApp& app, QWidget* parent = nullptr);
    ~CLeftView() override;

    void OpenSystem(int sysId, const QString& name);
    void RebuildTree();
    // Brings the tree in line with the store after the model changed (the model events follow
    // every committed edit, undo and redo): the items that stay keep their place, expansion and
    // selection; a renamed system keeps being shown; when the selected item went, the nearest
    // item above it that is still there is selected; when no version is left, the system is
    // closed.
    void FollowStore();
    void ShowEventTree();
    // The system tree's part of the Close command: empties the tree and the views that show
    // its selection.
    void CloseSystem();

    // "Changes made in the system ..., saved to system ..." when the session's new-version note
    // is due; clears it.
    void ShowSavedToNewVersionMessage();

    // The registry whose commands the context menu gives.
    void SetCommands(CCommandRegistry* commands);
    // Shows the Recover System list when every version of a system is deleted; true on OK.
    void SetRecoverSystemHandler(std::function<bool()> handler);
    QString OnContextHelp() override;

    // The context menu for an item, as it would open (for the tests too).
    QMenu* CreateContextMenu(QTreeWidgetItem* item, QWidget* parent);

    // The items' kind and row id (CSystemTreeItems).
    static CItemKind KindOf(const QTreeWidgetItem* item) { return CSystemTreeItems::KindOf(item); }
    static int ValueOf(const QTreeWidgetItem* item) { return CSystemTreeItems::ValueOf(item); }
    static QTreeWidgetItem* RootOf(QTreeWidgetItem* item) { return CSystemTreeItems::RootOf(item); }
    // The item of that kind and value, anywhere in the tree; null when there is none.
    QTreeWidgetItem* FindItem(CItemKind kind, int value) const;
    // The right pane for a hazard with a hand-built tree ("View Event Tree" and "Create Event
    // Tree") or with the standard tree ("Accident Info" alone).
    void ShowEventTreeTabsOnly();
    void ShowAccidentInfoOnly();
    // The width the widest label needs, indentation and picture included.
    int ContentWidth() const { return sizeHintForColumn(0); }

    // The session's copy buffer: the copied item's kind and value, and the name its copy will
    // take.
    void SetCopyBuffer(CItemKind kind, int value, const QString& label);
    void ClearCopyBuffer();
    // Something is copied and its item is still in the tree.
    bool HasCopy() const;

    // For the commands: empty the diagram and the editor, bring back the two event tree tabs in
    // place of "Accident Info" and select one.
    void ClearEventTreeViews();
    void RestoreEventTreeTabs(int selectTab);
    // The fault tree tabs give their place back to the event tree's two.
    void HideFaultTreeTabs();
    // The version's System row and the tree and gate or event of a fault tree item (0 where
    // the item has none).
    struct CFaultTreePlace
    {
        int versionId = 0;
        int treeId = 0;
        int nodeId = 0;
        int parentNodeId = 0; // the gate a gate or event is an input of (0: a tree's top)
    };
    static CFaultTreePlace FaultTreePlaceOf(const QTreeWidgetItem* item);
    // Selects the gate or event of that id in the selected fault tree's outline, as a click
    // on it would (the diagram's selection).
    void SelectFaultTreeNode(int nodeId);

signals:
    // A system is about to be opened: the window closes what is open first.
    void OpeningSystem();
    // The window's title is to name this version or system.
    void TitleChanged(const QString& label);
    // An opened system's versions are shown.
    void SystemShown();
    // The context menu is about to open: the tree takes the commands.
    void ContextMenuOpening();
    // The last version of the open system went: no system is open any more.
    void SystemEmptied();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class FillResult
    {
        Failed,
        NoRows,
        Filled
    };
    FillResult FillTree(const QString& name);
    void AddOutline(const QList<CSystemOutline::CItem>& outline);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void RestoreEventTreeTabsIfSingle();
    void ShowFaultTree(QTreeWidgetItem* current);

    // The name of the system the tree shows, as the store holds it now.
    QString ShownSystemName() const;
    void SelectAfterFollowing(const QList<std::pair<CItemKind, int>>& path);

    CQuillonToolSetApp& m_App;
    CCommandRegistry* m_Commands = nullptr;
    // A version, part or hazard was told changed since the model events last settled.
    bool m_TreeItemsChanged = false;
    std::function<bool()> m_RecoverSystem;
};
