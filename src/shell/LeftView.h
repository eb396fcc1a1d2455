#pragma once

#include "common/ui/ContextHelp.h"
#include "forms/ui/SystemTreeItems.h"
#include "model_edit/SystemOutline.h"

#include <QTreeWidget>

#include <functional>

struct CCopiedItem;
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
    void ShowEventTree();
    // The system tree's part of the Close command: empties the tree and the views that show
    // its selection.
    void CloseSystem();

    // "Changes made in the system ..., saved to system ..." when the session's new-version note
    // is due; clears it.
    void ShowSavedToNewVersionMessage();
    // Inserts the items of a copy (below parent, or as a root item) and expands every item.
    QTreeWidgetItem* InsertCopiedItems(QTreeWidgetItem* parent, const CCopiedItem& made);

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
    // A new item below parent (a root item when null), with the picture of its kind.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, CItemKind kind, const QString& label,
                                int value)
    {
        return AddItem(parent, kind, label, value);
    }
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

    // For the commands: remove an item (the selection moves on), empty the diagram and the
    // editor, bring back the two event tree tabs in place of "Accident Info" and select one.
    void RemoveItem(QTreeWidgetItem* item);
    void ClearEventTreeViews();
    void RestoreEventTreeTabs(int selectTab);

signals:
    // A system is about to be opened: the window closes what is open first.
    void OpeningSystem();
    // The window's title is to name this version or system.
    void TitleChanged(const QString& label);
    // An opened system's versions are shown.
    void SystemShown();
    // The context menu is about to open: the tree takes the commands.
    void ContextMenuOpening();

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
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, CItemKind kind, const QString& label,
                             int value);
    void AddOutline(const QList<CSystemOutline::CItem>& outline);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void RestoreEventTreeTabsIfSingle();

    CQuillonToolSetApp& m_App;
    CCommandRegistry* m_Commands = nullptr;
    std::function<bool()> m_RecoverSystem;
};
