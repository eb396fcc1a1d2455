#include "model_edit/DiffTreeRows.h"

#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"

namespace
{
CDiffTreeRows::State StateOf(CModelChange::Change change)
{
    switch (change)
    {
    case CModelChange::Change::Added:
        return CDiffTreeRows::State::Added;
    case CModelChange::Change::Removed:
        return CDiffTreeRows::State::Removed;
    default:
        return CDiffTreeRows::State::Changed;
    }
}

// Where a moved item sits: its parent's path, and the branch of the parent for tree nodes.
QString Place(const QStringList& path, const QString& branch)
{
    const QString parent = path.mid(0, path.size() - 1).join(QStringLiteral(" / "));
    return branch.isEmpty() ? parent : QStringLiteral("%1 (%2 branch)").arg(parent, branch);
}

QString Label(const CModelComparison::Item& item)
{
    if (item.branch == QLatin1String("yes"))
        return QStringLiteral("Yes: ") + item.name;
    if (item.branch == QLatin1String("no"))
        return QStringLiteral("No: ") + item.name;
    return item.name;
}
} // namespace

QList<CDiffTreeRows::Row> CDiffTreeRows::Build(const CVersionDiff& diff)
{
    QList<Row> rows;
    rows.reserve(diff.Items().size());
    for (const CModelComparison::Item& item : diff.Items())
    {
        Row row;
        row.depth = item.depth;
        row.kind = item.kind;
        row.label = Label(item);
        if (item.change >= 0 && item.change < diff.Changes().size())
        {
            const CModelChange& change = diff.Changes()[item.change];
            row.state = StateOf(change.change);
            row.changeText =
                CModelChange::ChangeName(change.change) + CDiffWriter::ChangeNote(change);
            if (const std::optional<double> credit = diff.Credit(change))
            {
                row.deltaText = CDiffWriter::DeltaText(*credit);
                row.sharedDelta = diff.Shared(change);
            }
            if (change.change == CModelChange::Change::Renamed)
                row.fields.append({QStringLiteral("name"), change.oldName, change.path.last(),
                                   CModelChange::Field::Form::Text});
            else if (change.change == CModelChange::Change::Moved)
                row.fields.append({QStringLiteral("place"), Place(change.oldPath, change.oldBranch),
                                   Place(change.path, item.branch),
                                   CModelChange::Field::Form::Text});
            row.fields.append(change.fields);
        }
        rows.append(std::move(row));
    }
    return rows;
}
