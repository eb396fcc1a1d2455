#include "model_edit/SystemOutline.h"

#include "common/ItemRef.h"
#include "model_edit/SystemVersions.h"
#include "model_store/ModelDatabase.h"

namespace
{
// The children of one item still to be added.
struct CLevel
{
    int parent = -1;
    CSystemList children;
    qsizetype next = 0;
};

class COutlineBuilder
{
public:
    COutlineBuilder(CModelDatabase& store, const CSystemOutline::CFailureTexts& failures)
        : m_Store(store), m_Failures(failures)
    {
    }

    void AddVersion(const CSystem& s)
    {
        const int root =
            Add(CItemKind::System, CSystemVersions::Label(s.Sys_Name, s.Version), s.Sys_ID, -1);
        AddHazards(root, s.Sys_ID, QString());
        PushChildren(root, s.Sys_ID);
        while (!m_Levels.isEmpty())
        {
            CLevel& level = m_Levels.last();
            if (level.next >= level.children.size())
            {
                m_Levels.removeLast();
                continue;
            }
            const CSystem child = level.children.at(level.next++);
            const int item = Add(child.Type == SystemType::Subsystem ? CItemKind::Subsystem
                                                                     : CItemKind::Function,
                                 child.Sys_Name, child.Sys_ID, level.parent);
            if (!AddHazards(item, child.Sys_ID, m_Failures.childHazardsFailed) &&
                !m_Failures.childHazardsFailed.isEmpty())
            {
                m_Levels.removeLast();
                continue;
            }
            PushChildren(item, child.Sys_ID);
        }
    }

    QList<CSystemOutline::CItem> m_Items;

private:
    int Add(CItemKind kind, const QString& label, int id, int parent)
    {
        m_Items.append({kind, label, id, parent});
        return int(m_Items.size()) - 1;
    }

    bool AddHazards(int parent, int sysId, const QString& failText)
    {
        CHazardList hazards;
        if (!m_Store.GetHazards(hazards, sysId))
        {
            if (!failText.isEmpty())
                CPrompter::Message(failText, m_Failures.icon);
            return false;
        }
        for (const CHazard& h : hazards)
            Add(CItemKind::Hazard, h.Haz_Name, h.Haz_ID, parent);
        return true;
    }

    void PushChildren(int parent, int sysId)
    {
        CLevel level{parent, {}, 0};
        if (!m_Store.GetChildSystems(level.children, sysId))
        {
            CPrompter::Message(m_Failures.childrenFailed, m_Failures.icon);
            return;
        }
        m_Levels.append(std::move(level));
    }

    CModelDatabase& m_Store;
    const CSystemOutline::CFailureTexts& m_Failures;
    QList<CLevel> m_Levels;
};
} // namespace

QList<CSystemOutline::CItem> CSystemOutline::Build(CModelDatabase& store,
                                                   const CSystemList& versions,
                                                   const CFailureTexts& failures)
{
    COutlineBuilder builder(store, failures);
    for (const CSystem& s : versions)
        builder.AddVersion(s);
    return builder.m_Items;
}
