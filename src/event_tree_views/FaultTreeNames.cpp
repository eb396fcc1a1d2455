/*
 * Indexes the rows' nodes by name and counts each node's uses as a gate input or a tree top; a
 * gate listing an input twice counts it twice, and names with no node are not counted.
 */
#include "event_tree_views/FaultTreeNames.h"

#include "model_store/FaultTreeRows.h"

CFaultTreeNames::CFaultTreeNames(const CFaultTreeRows& rows) : m_Rows(rows)
{
    const qsizetype count = rows.nodes.size();
    m_ByName.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        m_ByName.insert(rows.nodes[i].name, int(i));
    m_Uses.assign(size_t(count), 0);
    auto use = [this](const QString& name)
    {
        const int index = Index(name);
        if (index >= 0)
            ++m_Uses[size_t(index)];
    };
    for (const CFaultTreeRows::Node& node : rows.nodes)
    {
        if (node.IsGate())
            for (const QString& input : node.inputs)
                use(input);
    }
    for (const CFaultTreeRows::Tree& tree : rows.trees)
        use(tree.top);
}
