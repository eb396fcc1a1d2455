/*
 * Lets a number box take its value from the top event of a stored fault tree. Load reads the
 * version's trees and links, selects the tree linked to the item's field with signals blocked, and
 * then calls Follow itself. After that, each change of selection runs Follow, which locks or
 * unlocks the number box and, for a linked tree, builds the model and runs the analysis to fill in
 * the probability. Change compares the current choice with the tree read by Load.
 */
#include "forms/ui/FaultTreeLinkRow.h"

#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/ApplicationState.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

CFaultTreeLinkRow::CFaultTreeLinkRow(CApplicationState& app, CNumberPairEdit* number,
                                     CUncertaintyButton* uncertainty, QWidget* parent)
    : QComboBox(parent), m_App(app), m_Number(number), m_Uncertainty(uncertainty)
{
    setObjectName(QStringLiteral("faultTreeLink"));
    setWhatsThis(QStringLiteral("Takes the number from the top of a fault tree of the version, "
                                "worked out again whenever the tree changes"));
    // Index 0 with empty data is the "none" entry, so Tree() gives "" for it.
    addItem(NoTree, QString());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Follow(); });
}

void CFaultTreeLinkRow::Load(int versionId, int itemId, CUncertainty::Field field)
{
    // The blocker stops clear and the refill from firing Follow at each intermediate index; Follow
    // runs once at the end.
    const QSignalBlocker block(this);
    clear();
    addItem(NoTree, QString());
    m_Rows = {};
    m_Read.clear();
    if (versionId != 0 && m_App.m_pModelStore)
        m_Rows.Read(*m_App.m_pModelStore, versionId);
    for (const CFaultTreeRows::Tree& tree : std::as_const(m_Rows.trees))
        addItem(tree.name, tree.name);
    // If several links match, the last one read wins.
    for (const CFaultTreeRows::Link& link : std::as_const(m_Rows.links))
        if (itemId != 0 && link.itemId == itemId && link.field == field)
            m_Read = link.tree;
    // When the linked tree is not among the trees read, findData gives -1 and std::max falls back
    // to index 0, the none entry.
    setCurrentIndex(std::max(0, findData(m_Read)));
    // With only the none entry left there is nothing to choose, so the box is disabled.
    setEnabled(count() > 1);
    setToolTip(count() > 1 ? QString() : QStringLiteral("The version has no fault tree yet"));
    Follow();
}

QString CFaultTreeLinkRow::Tree() const
{
    return currentData().toString();
}

std::optional<QString> CFaultTreeLinkRow::Change() const
{
    if (Tree() == m_Read)
        return std::nullopt;
    return Tree();
}

void CFaultTreeLinkRow::Follow()
{
    const QString tree = Tree();
    const bool linked = !tree.isEmpty();
    m_Number->SetReadOnly(linked);
    if (m_Uncertainty)
        m_Uncertainty->setEnabled(!linked); // a tree's number is sampled through its events
    m_Number->setToolTip(linked ? QStringLiteral("From fault tree %1").arg(tree) : QString());
    if (!linked)
        return;
    QString fault;
    // Build reports a problem through fault; in that case the read-only box keeps its last value
    // and the tooltip gives the reason.
    const CFaultTreeModel model = CStoredFaultTrees::Build(m_Rows, fault);
    if (!fault.isEmpty())
    {
        m_Number->setToolTip(QStringLiteral("From fault tree %1, which cannot be worked out "
                                            "now: %2")
                                 .arg(tree, fault));
        return;
    }
    const int index = model.TreeIndex(tree);
    // A name not found in the built model leaves the number as it is.
    if (index < 0)
        return;
    // Cut sets and importance are switched off because only the top probability is shown here.
    CFaultTreeOptions options;
    options.CutSets = false;
    options.Importance = false;
    const CFaultTreeResult result = CFaultTreeAnalysis::RunTree(model, index, options);
    // If the run did not finish, the box keeps its previous value.
    if (result.Done())
        m_Number->SetValue(result.Probability);
}
