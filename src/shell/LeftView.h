#pragma once

#include "common/ui/ContextHelp.h"
#include "shell/CommandTarget.h"

#include <QMap>
#include <QTreeWidget>

#include <functional>
#include <memory>

struct CCopiedItem;
class CQuillonToolSetApp;
class CMainFrame;
class CSystemRun;
class QMenu;

// The system tree: every live version of the open system with its subsystems, functions and
// hazards. Its selection decides which system and hazard the rest of the window works on, and
// it takes the model commands (with their enable flags) while it is the active view.
class CLeftView : public QTreeWidget, public CCommandTarget, public CContextHelp
{
    Q_OBJECT
public:
    enum Kind
    {
        SystemItem = 0,
        SubsystemItem = 1,
        FunctionItem = 2,
        HazardItem = 3,
        NoItem = -1
    };

    explicit CLeftView(CQuillonToolSetApp& app, QWidget* parent = nullptr);
    ~CLeftView() override;

    void OpenSystem(int sysId, const QString& name);
    void RebuildTree();
    void ShowEventTree();
    // The system tree's part of the Close command: empties the tree and the views that show
    // its selection, and resets the flags.
    void CloseSystem();
    void OnRun();
    // The Risk Assessment Report of the system version around the selection: shows each hazard's
    // diagram while it is written, saves the document under Reports/ and opens it on the
    // desktop. A handler installed for CommandId::Report replaces it.
    void OnReport();

    // Keeps the system version above the selection under its number as a copy and moves it to
    // a new version number, which the caller's change then goes into; false when nothing was
    // saved. A form that called it sets m_SavedToNewVersion once its change is written.
    bool SaveAsNewVersion();
    // "Changes made in the system ..., saved to system ..." when m_SavedToNewVersion is set;
    // clears it.
    void ShowSavedToNewVersionMessage();
    // Inserts the items of a copy (below parent, or as a root item) and expands every item.
    QTreeWidgetItem* InsertCopiedItems(QTreeWidgetItem* parent, const CCopiedItem& made);

    bool Flag(int id) const { return m_Flags.value(id, false); }
    void SetFlag(int id, bool on);
    static QList<int> FlagIds();

    // The model commands the later parts handle (add, edit, delete, copy, paste) plug in here; a
    // command without a handler stays disabled.
    void SetCommandHandler(int id, std::function<void()> handler);
    // Shows the Recover System list when every version of a system is deleted; true on OK.
    void SetRecoverSystemHandler(std::function<bool()> handler);
    bool HandlesCommand(int id) const;

    bool CommandEnabled(int id, bool& enabled) const override;
    bool OnCommand(int id) override;
    QString OnContextHelp() override;

    // The context menu for an item, as it would open (for the tests too).
    QMenu* CreateContextMenu(QTreeWidgetItem* item, QWidget* parent);

    // An item of the system trees (this one and the wizard's): label, kind picture, row id.
    static QTreeWidgetItem* NewItem(QTreeWidget* tree, QTreeWidgetItem* parent, int kind,
                                    const QString& label, int value);
    static int KindOf(const QTreeWidgetItem* item);
    static int ValueOf(const QTreeWidgetItem* item);
    static QTreeWidgetItem* RootOf(QTreeWidgetItem* item);
    // The item of that kind and value, anywhere in the tree; null when there is none.
    QTreeWidgetItem* FindItem(int kind, int value) const;
    // A new item below parent (a root item when null), with the picture of its kind.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, int kind, const QString& label, int value)
    {
        return AddItem(parent, kind, label, value);
    }
    // The right pane for a hazard with a hand-built tree ("View Event Tree" and "Create Event
    // Tree") or with the standard tree ("Accident Info" alone).
    void ShowEventTreeTabsOnly();
    void ShowAccidentInfoOnly();
    // The width the widest label needs, indentation and picture included.
    int ContentWidth() const { return sizeHintForColumn(0); }
    CSystemRun& SystemRun() const { return *m_Run; }

    int m_SelectedValue = 0;
    // The copy buffer: the copied item's kind and value, and the name its copy will take.
    void SetCopyBuffer(int kind, int value, const QString& label);
    void ClearCopyBuffer();
    // Something is copied and its item is still in the tree.
    bool HasCopy() const;
    bool m_HasCopied = false;
    int m_CopiedKind = NoItem;
    int m_CopiedValue = 0;
    QString m_CopyLabel;

    // For the commands: remove an item (the selection moves on), empty the diagram and the
    // editor, bring back the two event tree tabs in place of "Accident Info" and select one.
    void RemoveItem(QTreeWidgetItem* item);
    void ClearEventTreeViews();
    void RestoreEventTreeTabs(int selectTab);
    bool m_SavedToNewVersion = false;
    QString m_OldSystemLabel; // "%s (Version = %d)" of the system before the change
    QString m_NewSystemLabel; // the same of the version that takes the change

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
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, int kind, const QString& label, int value);
    bool AddHazards(QTreeWidgetItem* parent, int sysId, const QString& failText);
    void AddChildSystems(QTreeWidgetItem* parent, int sysId);
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void SetSelectionFlags(int kind);
    void RestoreEventTreeTabsIfSingle();
    CMainFrame* Frame() const;

    CQuillonToolSetApp& m_App;
    std::unique_ptr<CSystemRun> m_Run;
    QMap<int, bool> m_Flags;
    QMap<int, std::function<void()>> m_Handlers;
    std::function<bool()> m_RecoverSystem;
};
