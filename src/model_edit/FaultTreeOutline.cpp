/*
 * Builds the outline of a version's fault trees through the caller's add callback, which creates
 * an item and returns its handle for use as a parent. Under the version goes one folder, under it
 * one item per tree, and under each tree its top gate with the inputs nested in order. Label gives
 * each node's text with its kind.
 */
#include "model_edit/FaultTreeOutline.h"

#include <QHash>
#include <QSet>

// Example texts: a missing node gives "X (missing)", a basic event plain "X", an atleast gate with
// min 2 and three inputs "X (2 of 3)", and any other gate its kind upper-cased in brackets.
QString CFaultTreeOutline::Label(const CFaultTreeRows::Node* node, const QString& name)
{
    if (!node)
        return name + QStringLiteral(" (missing)");
    if (node->kind == CFaultTreeRows::Basic)
        return name;
    if (node->kind == CFaultTreeRows::House)
        return name + QStringLiteral(" (house event)");
    if (node->kind == QLatin1String("atleast"))
        return QStringLiteral("%1 (%2 of %3)").arg(name).arg(node->min).arg(node->inputs.size());
    return QStringLiteral("%1 (%2)").arg(name, node->kind.toUpper());
}

void CFaultTreeOutline::Append(const Add& add, int versionItem, int versionId,
                               const CFaultTreeRows& rows)
{
    const int folder = add(CItemKind::FaultTrees, FolderLabel, versionId, versionItem);
    QHash<QString, const CFaultTreeRows::Node*> byName;
    for (const CFaultTreeRows::Node& n : rows.nodes)
        byName.insert(n.name, &n);
    for (const CFaultTreeRows::Tree& tree : rows.trees)
    {
        const int treeItem = add(CItemKind::FaultTree, tree.name, tree.id, folder);
        // listed is reset for each tree. Within a tree, a node shared by several gates appears
        // under each of them, but its inputs are expanded only the first time, which also stops a
        // loop. In another tree it is expanded again.
        QSet<QString> listed;
        // (name, parent item), walked depth-first in the inputs' order.
        QList<std::pair<QString, int>> pending{{tree.top, treeItem}};
        while (!pending.isEmpty())
        {
            const auto [name, parent] = pending.takeLast();
            const CFaultTreeRows::Node* node = byName.value(name);
            // A missing node has no row: its item's identifier is 0.
            const int item =
                add(CItemKind::FaultTreeNode, Label(node, name), node ? node->id : 0, parent);
            if (!node || listed.contains(name))
                continue;
            listed.insert(name);
            // Inputs are pushed in reverse so that takeLast pops them in their listed order.
            for (qsizetype i = node->inputs.size() - 1; i >= 0; --i)
                pending.append({node->inputs[i], item});
        }
    }
}
