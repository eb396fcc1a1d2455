#pragma once

#include "common/ui/ContextHelp.h"
#include "event_tree_views/EventTreeOutline.h"

#include <QMap>
#include <QTreeWidget>

#include <functional>

class CApplicationState;
class QMenu;

// The "Create Event Tree" pane: the current hazard's event tree as an indented tree of Yes and
// No branches. Its four commands (Add Event, Add Accident, Edit, Delete) come from its context
// menu and plug in as handlers; which of them a selected item allows is fixed by its kind.
class CDrawEventTreeView : public QTreeWidget, public CContextHelp
{
    Q_OBJECT
public:
    using Kind = CEventTreeOutline::Kind;

    explicit CDrawEventTreeView(CApplicationState* app, QWidget* parent = nullptr);
    ~CDrawEventTreeView() override;

    // Rebuilds the whole tree for m_CurrentHazardId, every item expanded, back at the top.
    void RebuildEditor();
    void ClearEditor();
    int BuiltHazardId() const { return m_HazardId; }
    // The path probabilities of the hazard's live accidents, as of the last rebuild.
    double Sum() const { return m_Sum; }

    static int KindOf(const QTreeWidgetItem* item);
    static int ValueOf(const QTreeWidgetItem* item);
    // The kind of the selected item (NoKind when nothing is selected).
    int SelectedKind() const { return KindOf(currentItem()); }
    // Whether the command may run with an item of this kind selected.
    static bool CommandAllowed(int kind, int commandId);

    void SetCommandHandler(int id, std::function<void()> handler);
    bool HandlesCommand(int id) const { return m_Handlers.contains(id); }
    // Runs the command when the selected item allows it and it has a handler.
    bool OnCommand(int id);

    // The context menu for the selected item, as it would open (for the tests too).
    QMenu* CreateContextMenu(QWidget* parent);
    QString OnContextHelp() override;

    // What the commands change in place.
    QTreeWidgetItem* InsertEvent(QTreeWidgetItem* under, const QString& name, int eventId,
                                 double yesProbability);
    QTreeWidgetItem* InsertAccident(QTreeWidgetItem* under, const QString& name, int eventId,
                                    double probability);
    // Takes every safe end out of the tree: shown only while the last run's results are valid.
    void RemoveSafeEnds();
    // Selects the item of that event or accident, if the tree shows it.
    bool SelectNode(int eventId);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, int kind, const QString& label, int value);
    void AddOutline(QTreeWidgetItem* parent, const CEventTreeOutline::Item& item);
    void ShowContextMenu(const QPoint& globalPos);

    CApplicationState* m_App;
    int m_HazardId = 0;
    double m_Sum = 0.0;
    QMap<int, std::function<void()>> m_Handlers;
};
