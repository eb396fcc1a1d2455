/*
 * Holds the shared state of the fault tree commands: ReadSelected fills the place and the rows,
 * the lookups then find the selected tree, node and parent gate in those rows, and Submit hands a
 * built request to the model editor. ReadSelected must run first, since every lookup reads m_Place
 * and m_Rows.
 */
#include "shell/commands/FaultTreeCommand.h"

#include "common/Prompter.h"
#include "model_edit/ModelEditor.h"
#include "shell/QuillonToolSetApp.h"

CFaultTreeCommand::CFaultTreeCommand(CQuillonToolSetApp& app, CLeftView& tree)
    : m_App(app), m_Tree(tree)
{
}

bool CFaultTreeCommand::ReadSelected()
{
    QTreeWidgetItem* item = m_Tree.currentItem();
    m_Place = CLeftView::FaultTreePlaceOf(item);
    // On a version row the version id is taken from the item's value instead of its fault tree
    // place.
    if (CLeftView::KindOf(item) == CItemKind::System)
        m_Place.versionId = CLeftView::ValueOf(item);
    // Fails without reading when no version id is known or no store is open.
    return m_Place.versionId != 0 && m_App.m_pModelStore &&
           m_Rows.Read(*m_App.m_pModelStore, m_Place.versionId);
}

const CFaultTreeRows::Tree* CFaultTreeCommand::SelectedTree() const
{
    for (const CFaultTreeRows::Tree& t : m_Rows.trees)
        if (t.id == m_Place.treeId)
            return &t;
    return nullptr;
}

namespace
{
const CFaultTreeRows::Node* NodeWithId(const CFaultTreeRows& rows, int id)
{
    // Id 0 stands for no node, as for the parent of a tree's top.
    if (id == 0)
        return nullptr;
    for (const CFaultTreeRows::Node& n : rows.nodes)
        if (n.id == id)
            return &n;
    return nullptr;
}
} // namespace

const CFaultTreeRows::Node* CFaultTreeCommand::SelectedNode() const
{
    return NodeWithId(m_Rows, m_Place.nodeId);
}

const CFaultTreeRows::Node* CFaultTreeCommand::ParentGate() const
{
    return NodeWithId(m_Rows, m_Place.parentNodeId);
}

QString CFaultTreeCommand::TargetGate() const
{
    // A selected node that is not a gate gives an empty name rather than falling back to the
    // tree's top.
    if (const CFaultTreeRows::Node* node = SelectedNode())
        return node->IsGate() ? node->name : QString();
    const CFaultTreeRows::Tree* tree = SelectedTree();
    return tree ? tree->top : QString();
}

CFaultTreeEditRequest CFaultTreeCommand::Request(CFaultTreeEditRequest::Kind kind) const
{
    return CFaultTreeEditRequest::Of(kind, m_Place.versionId);
}

bool CFaultTreeCommand::Submit(const CFaultTreeEditRequest& request)
{
    QString refusal;
    const CEditResult result = m_App.Editor().Submit(request, &refusal);
    if (result.status == CEditResult::Status::Refused)
        CPrompter::Message(refusal, CPrompter::Icon::Warning);
    // Only a write makes the last results stale; a refusal has already been shown by then.
    if (result.Written())
        m_App.m_Session.SetResultsValid(false);
    return result.Written();
}
