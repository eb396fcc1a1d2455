/*
 * Holds three views of one fault tree: its diagram, its cut sets and its importance. They stay
 * hidden until Show puts them into the shared tab view in place of whatever tabs it held. Show and
 * Refresh read the version's rows from the model store. Resolve then turns the selected tree and
 * node ids into names, ShowRows hands the rows to the diagram and the runner, and SelectNode marks
 * the node in the diagram. When the runner finishes, ShowTopValue puts the probability on the
 * tree's top gate. Hide detaches the views and forgets the ids, names and rows.
 */
#include "shell/FaultTreePane.h"

#include "common/HelpTopics.h"
#include "common/ui/TabView.h"
#include "event_tree_views/ui/FaultTreeView.h"
#include "risk_analysis/ui/CutSetsView.h"
#include "risk_analysis/ui/FaultTreeRunner.h"
#include "risk_analysis/ui/ImportanceView.h"
#include "shell/QuillonToolSetApp.h"

CFaultTreePane::CFaultTreePane(CQuillonToolSetApp& app, CTabView& tabs)
    : QObject(&tabs), m_App(app), m_Tabs(tabs)
{
    auto* diagram = new CFaultTreeView(&tabs);
    diagram->setObjectName(QStringLiteral("faultTreeDiagram"));
    diagram->SetHelpTopic(HelpTopics::FaultTrees);
    // The diagram's signals are passed on as the pane's own, so listeners connect only to the
    // pane.
    connect(diagram, &CFaultTreeView::NodeSelected, this, &CFaultTreePane::NodePicked);
    connect(diagram, &CFaultTreeView::NodeActivated, this, &CFaultTreePane::NodeActivated);
    m_Diagram = diagram;
    // The cut sets and the importance come from one quantification on a worker thread; its
    // top probability then shows on the diagram.
    m_Runner = new CFaultTreeRunner(this);
    // Both result views are built on the same runner, so they draw on one quantification.
    m_CutSets = new CCutSetsView(*m_Runner, &tabs);
    m_CutSets->setObjectName(QStringLiteral("faultTreeCutSets"));
    m_Importance = new CImportanceView(*m_Runner, &tabs);
    m_Importance->setObjectName(QStringLiteral("faultTreeImportance"));
    connect(m_Runner, &CFaultTreeRunner::Finished, this, [this] { ShowTopValue(); });
    // The views start hidden; Show inserts them into the tabs.
    for (QWidget* view : {static_cast<QWidget*>(m_Diagram.data()), m_CutSets.data(),
                          m_Importance.data()})
        view->hide();
}

bool CFaultTreePane::Shown() const
{
    // The pane counts as shown only while the diagram exists and is one of m_Tabs' tabs.
    return m_Diagram && m_Tabs.indexOf(m_Diagram) >= 0;
}

void CFaultTreePane::Show(int versionId, int treeId, int nodeId)
{
    if (!Shown())
    {
        // Whatever the pane showed steps aside, kept for when an event tree is selected again.
        while (m_Tabs.GetTabCount() > 0)
            m_Tabs.DetachView(m_Tabs.GetView(0));
        // The three views go in at 0, 1 and 2, and the diagram tab is made active.
        m_Tabs.InsertView(0, ViewFaultTreeLabel, m_Diagram);
        m_Tabs.InsertView(1, CutSetsLabel, m_CutSets);
        m_Tabs.InsertView(2, ImportanceLabel, m_Importance);
        m_Tabs.SetActiveView(0);
        // Zeroing the version makes any nonzero versionId look new, so the rows are read again
        // after the pane was hidden.
        m_VersionId = 0;
    }
    // Example: another tree of the same version skips the read but redraws; the same tree with
    // another node only changes the selection.
    const bool read = versionId != m_VersionId;
    const bool otherTree = read || treeId != m_TreeId;
    m_VersionId = versionId;
    m_TreeId = treeId;
    m_NodeId = nodeId;
    if (read)
    {
        // Cleared first, so that without a store no rows of the earlier version are left behind.
        m_Rows = {};
        if (m_App.m_pModelStore)
            m_Rows.Read(*m_App.m_pModelStore, versionId);
    }
    // Names are resolved on every call, because nodeId can change without a new read.
    Resolve();
    if (otherTree)
        ShowRows();
    SelectNode();
}

void CFaultTreePane::Refresh()
{
    if (!Shown() || !m_App.m_pModelStore)
        return;
    m_Rows = {};
    m_Rows.Read(*m_App.m_pModelStore, m_VersionId);
    // The ids stay: a renamed tree, gate or event is shown by its new name.
    Resolve();
    ShowRows();
    SelectNode();
}

void CFaultTreePane::Resolve()
{
    m_Tree.clear();
    // If several rows share the id, the last one wins. An unknown id leaves the name empty, which
    // ShowRows treats as no tree.
    for (const CFaultTreeRows::Tree& t : std::as_const(m_Rows.trees))
        if (t.id == m_TreeId)
            m_Tree = t.name;
    m_Node.clear();
    m_NodeIsGate = false;
    for (const CFaultTreeRows::Node& n : std::as_const(m_Rows.nodes))
        if (m_NodeId != 0 && n.id == m_NodeId)
        {
            m_Node = n.name;
            m_NodeIsGate = n.IsGate();
        }
}

bool CFaultTreePane::SelectionTakesInputs() const
{
    // Example: a tree with no node gives true (its top gate takes inputs), a selected event gives
    // false, and no resolved tree gives false.
    return !m_Tree.isEmpty() && (m_NodeId == 0 || m_NodeIsGate);
}

void CFaultTreePane::ShowRows()
{
    if (!m_Diagram)
        return;
    // What the tree's selection shows is no pick of the analyst's in the diagram.
    const QSignalBlocker quiet(m_Diagram);
    // An empty name clears both the diagram and the runner, so the result tabs drop the earlier
    // tree.
    if (m_Tree.isEmpty())
    {
        m_Diagram->Clear();
        m_Runner->Clear();
        return;
    }
    m_Diagram->SetTree(m_Rows, m_Tree);
    m_Runner->Show(m_Rows, m_Tree);
}

void CFaultTreePane::ShowTopValue()
{
    // The value is keyed by the top gate of the row whose name matches the shown tree. With no
    // result, an unfinished result or no matching row, the diagram gets an empty map.
    const CFaultTreeResult* result = m_Runner->LastResult();
    QHash<QString, double> values;
    for (const CFaultTreeRows::Tree& t : std::as_const(m_Rows.trees))
        if (t.name == m_Tree && result && result->Done())
            values.insert(t.top, result->Probability);
    if (m_Diagram)
        m_Diagram->SetValues(values);
}

void CFaultTreePane::SelectNode()
{
    // Skipped when the diagram already has the node selected. The blocker keeps this from emitting
    // NodePicked back to the system tree.
    if (m_Diagram && !m_Node.isEmpty() && m_Diagram->SelectedNode() != m_Node)
    {
        const QSignalBlocker quiet(m_Diagram);
        m_Diagram->SelectNode(m_Node);
    }
}

void CFaultTreePane::SetMenuHook(std::function<void(QMenu&, const QString&)> hook)
{
    if (m_Diagram)
        m_Diagram->SetMenuHook(std::move(hook));
}

int CFaultTreePane::NodeId(const QString& name) const
{
    // Returns the first node with that name; it returns 0 when none matches or no rows have been
    // read.
    for (const CFaultTreeRows::Node& n : m_Rows.nodes)
        if (n.name == name)
            return n.id;
    return 0;
}

bool CFaultTreePane::Hide()
{
    if (!Shown())
        return false;
    // Only the pane's three views are detached; CLeftView::HideFaultTreeTabs puts the event tree
    // tabs back.
    for (QWidget* view : {static_cast<QWidget*>(m_Diagram.data()), m_CutSets.data(),
                          m_Importance.data()})
        m_Tabs.DetachView(view);
    m_VersionId = 0;
    m_TreeId = 0;
    m_NodeId = 0;
    m_Tree.clear();
    m_Node.clear();
    m_Rows = {};
    // The runner is cleared along with the rows, so a later Show starts without an old result.
    m_Runner->Clear();
    return true;
}
