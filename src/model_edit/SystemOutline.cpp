/*
 * Flattens system versions into an item list for a tree view: each version becomes a root item,
 * then its parts and hazards in loaded order, each item pointing at its parent by list index. A
 * version that fails to load keeps only its root item. Fault trees are appended only on request.
 */
#include "model_edit/SystemOutline.h"

#include "common/ItemRef.h"
#include "model_edit/FaultTreeOutline.h"
#include "model_edit/SystemVersions.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"

QList<CSystemOutline::CItem> CSystemOutline::Build(CModelDatabase& store,
                                                   const CSystemList& versions,
                                                   const CFailureTexts& failures,
                                                   bool faultTrees)
{
    QList<CItem> items;
    // Returns the new item's index, which later items use as their Parent.
    const auto add = [&items](CItemKind kind, const QString& label, int id, int parent)
    {
        items.append({kind, label, id, parent});
        return int(items.size()) - 1;
    };
    for (const CSystem& s : versions)
    {
        const int root =
            add(CItemKind::System, CSystemVersions::Label(s.Sys_Name, s.Version), s.Sys_ID, -1);
        CLoadedVersion version;
        // Without a load only the version's own item stays, and the loop moves on to the next
        // version.
        if (!version.Load(store, s.Sys_ID, CLoadedVersion::Read::Rows))
        {
            CPrompter::Message(failures.versionFailed, failures.icon);
            continue;
        }
        // The loaded version's order is the tree's: each part after its parent, its hazards
        // right after it.
        QList<int> itemOfPart;
        itemOfPart.reserve(version.Parts().size());
        // p = -1 is the version itself, whose hazards go under root; itemOfPart is appended in
        // part order, so itemOfPart[parent] exists only because each part comes after its parent.
        for (int p = -1; p < int(version.Parts().size()); ++p)
        {
            int item = root;
            if (p >= 0)
            {
                const CSystem& part = version.Parts()[p].row;
                const int parent = version.Parts()[p].parent;
                item = add(part.Type == SystemType::Subsystem ? CItemKind::Subsystem
                                                              : CItemKind::Function,
                           part.Sys_Name, part.Sys_ID, parent < 0 ? root : itemOfPart[parent]);
                itemOfPart.append(item);
            }
            for (auto h = version.HazardsBegin(p); h != version.HazardsEnd(p); ++h)
                add(CItemKind::Hazard, h->row.Haz_Name, h->row.Haz_ID, item);
        }
        CFaultTreeRows trees;
        // A failed or empty fault-tree read adds nothing and is not reported here.
        if (faultTrees && trees.Read(store, s.Sys_ID) && !trees.trees.isEmpty())
            CFaultTreeOutline::Append(add, root, s.Sys_ID, trees);
    }
    return items;
}
