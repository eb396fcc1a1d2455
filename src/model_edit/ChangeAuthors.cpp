#include "model_edit/ChangeAuthors.h"

#include "model_edit/ModelChange.h"
#include "model_edit/VersionDiff.h"

namespace
{
const QString Separator = QStringLiteral(" / ");

QString Key(const QString& kind, const QString& path)
{
    return kind + u'\n' + path;
}

// The kind an entry's item has in a comparison: a measure is a value of its hazard.
QString KindOf(const CChangeHistory::Entry& e)
{
    return e.kind == QLatin1String("measure") ? QStringLiteral("hazard") : e.kind;
}

// The entry's path of names as stored: a live hazard's own is shown by its label.
QString StoredPath(const CChangeHistory::Entry& e)
{
    QString path = e.path;
    if (e.kind == QLatin1String("hazard") && e.item != e.name && path.endsWith(e.item))
        path = path.left(path.size() - e.item.size()) + e.name;
    // A measure's path ends in " / measure K" below its hazard.
    if (e.kind == QLatin1String("measure"))
    {
        const qsizetype at = path.lastIndexOf(Separator);
        if (at >= 0)
            path = path.left(at);
    }
    return path;
}
} // namespace

bool CChangeAuthors::Read(CModelDatabase& store, const CVersionDiff& diff)
{
    m_Diff = &diff;
    m_ByItem.clear();
    QList<CChangeHistory::Entry> entries;
    if (!CChangeHistory::Read(store, diff.To().name, {}, entries))
        return false;
    const bool sameSystem = diff.From().name == diff.To().name;
    for (const CChangeHistory::Entry& e : std::as_const(entries))
    {
        // The changes made since the older version: in the versions after it, up to the newer.
        if (e.version > diff.To().version || (sameSystem && e.version <= diff.From().version))
            continue;
        m_ByItem[Key(KindOf(e), StoredPath(e))].append(e);
    }
    return true;
}

QList<CChangeHistory::Entry> CChangeAuthors::Of(const CModelChange& change) const
{
    if (!m_Diff)
        return {};
    const QString kind = CModelChange::KindName(change.kind);
    // A tree node by its hazard's path and its name, as the log names it.
    const auto pathOf = [&](const QStringList& path, const QString& name)
    {
        QStringList names = path;
        if (change.kind == CModelChange::Kind::Event || change.kind == CModelChange::Kind::Accident)
        {
            const CVersionDiff::HazardRisk* hazard = m_Diff->RiskOf(change);
            names = hazard ? hazard->path : QStringList();
            names.append(name);
        }
        else if (!names.isEmpty())
            names.last() = name;
        return names.join(Separator);
    };
    // Under its name now, before a rename and before a move.
    QStringList paths{pathOf(change.path, change.path.value(change.path.size() - 1))};
    if (!change.oldName.isEmpty())
        paths << pathOf(change.path, change.oldName);
    if (!change.oldPath.isEmpty())
        paths << pathOf(change.oldPath, change.oldPath.last());
    paths.removeDuplicates();
    QList<CChangeHistory::Entry> found;
    for (const QString& path : std::as_const(paths))
        found += m_ByItem.value(Key(kind, path));
    // The log's order is its own: oldest first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    return found;
}

QString CChangeAuthors::TimeText(const QString& at)
{
    QString text = at;
    text.replace(u'T', u' ');
    if (text.endsWith(u'Z'))
        text = text.left(text.size() - 1) + QStringLiteral(" UTC");
    return text;
}

QString CChangeAuthors::Text(const CChangeHistory::Entry& entry)
{
    const QString at = TimeText(entry.at);
    QString field = entry.field;
    if (entry.kind == QLatin1String("measure"))
        field = entry.path.mid(entry.path.lastIndexOf(Separator) + Separator.size()) + u' ' + field;
    QString text = entry.user + QStringLiteral(", ") + at + QStringLiteral(", ") + field;
    if (!entry.reason.isEmpty())
        text += QStringLiteral(": ") + entry.reason;
    return text;
}
