#pragma once

#include "common/ui/ContextHelp.h"
#include "event_tree_views/EventTreeOutline.h"

#include <QTreeWidget>

class CApplicationState;
class CCommandSource;
class QMenu;

// The "Create Event Tree" pane: the current hazard's event tree as an indented tree of Yes and
// No branches. Its four commands (Add Event, Add Accident, Edit, Delete) are the window's: its
// context menu and the Delete key give them through the command source, whose rules follow the
// selected item's kind, which the view keeps in the session state.
class CDrawEventTreeView : public QTreeWidget, public CContextHelp
{
    Q_OBJECT
public:
    explicit CDrawEventTreeView(CApplicationState* app, QWidget* parent = nullptr);
    ~CDrawEventTreeView() override;

    // Rebuilds the whole tree for the session's current hazard, every item expanded, back at the
    // top.
    void RebuildEditor();
    void ClearEditor();
    // After a committed change to the model (the model events): reads the shown hazard's tree
    // again, keeping the items that stay (expanded or not, scrolled to where they were) and the
    // selection, or the nearest item above it that is still there.
    void FollowModel();
    int BuiltHazardId() const { return m_HazardId; }
    // The path probabilities of the hazard's live accidents, as of the last rebuild.
    double Sum() const { return m_Sum; }

    static CItemKind KindOf(const QTreeWidgetItem* item);
    static int ValueOf(const QTreeWidgetItem* item);
    // The kind of the selected item (None when nothing is selected).
    CItemKind SelectedKind() const { return KindOf(currentItem()); }
    void SetCommands(CCommandSource* commands) { m_Commands = commands; }
    // Gives the command; false when it is not enabled for the selected item.
    bool OnCommand(int id);

    // The context menu for the selected item, as it would open (for the tests too).
    QMenu* CreateContextMenu(QWidget* parent);
    QString OnContextHelp() override;

    // Takes every safe end out of the tree: shown only while the last run's results are valid.
    void RemoveSafeEnds();
    // Selects the item of that event or accident, if the tree shows it.
    bool SelectNode(int eventId);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, CItemKind kind, const QString& label,
                             int value);
    void AddOutline(QTreeWidgetItem* parent, const CEventTreeOutline::Item& item);
    // Makes the shown items those of the outline, keeping the ones that stay.
    void Follow(const CEventTreeOutline::Item& root);
    void ShowContextMenu(const QPoint& globalPos);
    // Tells the session which kind of item is selected now.
    void NoteSelectedKind();

    CApplicationState* m_App;
    int m_HazardId = 0;
    double m_Sum = 0.0;
    CCommandSource* m_Commands = nullptr;
};
