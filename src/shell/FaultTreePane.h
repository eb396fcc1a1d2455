#pragma once

#include "event_tree_views/ui/FaultTreeView.h"
#include "model_store/FaultTreeRows.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CFaultTreeRunner;
class CQuillonToolSetApp;
class QMenu;
class CTabView;
class QWidget;

// The right pane's tabs for a fault tree: "View Fault Tree" (its diagram), "Cut Sets" and
// "Importance". While a fault tree or one of its gates and events is selected in the system tree
// they take the event tree's tabs' place; the tree's selection and the model events say what
// they show.
class CFaultTreePane : public QObject
{
    Q_OBJECT
public:
    static inline const QString ViewFaultTreeLabel = QStringLiteral("View Fault Tree");
    static inline const QString CutSetsLabel = QStringLiteral("Cut Sets");
    static inline const QString ImportanceLabel = QStringLiteral("Importance");

    CFaultTreePane(CQuillonToolSetApp& app, CTabView& tabs);

    // Puts the three tabs in place of the others and shows the tree treeId (a row of Fault_Tree;
    // 0: none) of version versionId with its gate or event nodeId (a row of FT_Node; 0: none)
    // selected. The version's trees are read when another version or tree is shown.
    void Show(int versionId, int treeId, int nodeId);
    // The selected tree's name, and the selected gate or event's (empty when none).
    QString TreeName() const { return m_Tree; }
    QString NodeName() const { return m_Node; }
    // The selection takes inputs: a tree (its top gate) or a gate.
    bool SelectionTakesInputs() const;
    // Takes the three tabs out again; false when they were not shown.
    bool Hide();
    bool Shown() const;
    // Reads the shown tree again (after a change of the model), if one is shown.
    void Refresh();

    CFaultTreeView* Diagram() const { return m_Diagram; }
    CFaultTreeRunner& Runner() const { return *m_Runner; }
    // The id of the shown version's gate or event of that name (0: none).
    int NodeId(const QString& name) const;
    // Fills the diagram's context menu before its own entries (the tree's commands).
    void SetMenuHook(std::function<void(QMenu&, const QString& node)> hook);
    const CFaultTreeRows& Rows() const { return m_Rows; }

signals:
    // A gate or event was picked in the diagram (by its name) or activated (double-click,
    // Enter): the system tree follows, and Edit opens its form.
    void NodePicked(const QString& node);
    void NodeActivated(const QString& node);

private:
    // The names of the selected tree and node in the rows read.
    void Resolve();
    void ShowRows();
    void SelectNode();
    void ShowTopValue();

    CQuillonToolSetApp& m_App;
    CTabView& m_Tabs;
    QPointer<CFaultTreeView> m_Diagram;
    CFaultTreeRunner* m_Runner = nullptr;
    QPointer<QWidget> m_CutSets;
    QPointer<QWidget> m_Importance;
    int m_VersionId = 0;
    int m_TreeId = 0;
    int m_NodeId = 0;
    QString m_Tree;
    QString m_Node;
    bool m_NodeIsGate = false;
    CFaultTreeRows m_Rows;
};
