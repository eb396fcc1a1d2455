/*
 * Builds the rows of the merged tree from a CVersionDiff: one row per diff.Items() entry, keeping
 * its depth and kind. An item that points at a change also gets the state, the change in words,
 * its credited ΔTCR and the fields: first a synthetic name or place field, then the change's own
 * fields, then the item's non-empty fields. Each number field is finally rewritten so its old and
 * new texts share one notation.
 */
#include "model_edit/DiffTreeRows.h"

#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"

#include "common/NumberText.h"

#include <QLocale>

#include <cmath>

namespace
{
// Only Added and Removed keep their own state; every other change kind, Renamed and Moved
// included, shows as Changed.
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
    // Drops the last path element, the item's own name: path S / P / N with branch "yes" gives "S
    // / P (yes branch)". A one-element path gives an empty parent.
    const QString parent = path.mid(0, path.size() - 1).join(QStringLiteral(" / "));
    return branch.isEmpty() ? parent : QStringLiteral("%1 (%2 branch)").arg(parent, branch);
}

enum class Style
{
    Whole,
    Decimal,
    Scientific
};

// Every digit the number has, so that a change in the last one shows.
QString NumberText(double value, Style style)
{
    // Whole truncates to qint64, which OneStyle picks only for integral values below 1e15 in
    // magnitude, so nothing is lost.
    if (style == Style::Whole)
        return QString::number(qint64(value));
    if (style == Style::Decimal)
        return FormatShortestDecimal(value);
    QString mantissa, exponent;
    SplitScientificExact(value, mantissa, exponent);
    return mantissa + u'e' + exponent;
}

// The old and new texts of a number in one style: "95000 -> 300000", "0.5 -> 0.25" or
// "1.6e-07 -> 3.2e-07", never one of each.
void OneStyle(CModelChange::Field& field)
{
    if (field.form != CModelChange::Field::Form::Number)
        return;
    bool oldOk = false, newOk = false;
    const double oldValue = QLocale::c().toDouble(field.oldValue, &oldOk);
    const double newValue = QLocale::c().toDouble(field.newValue, &newOk);
    oldOk = oldOk && std::isfinite(oldValue);
    newOk = newOk && std::isfinite(newValue);
    // The style is chosen for the pair, so a side that did not parse or is not finite does not
    // constrain it and keeps its own text. Both 95000 and 300000 are whole, giving Whole. For 2
    // and 0.5, 0.5 is not whole, but both lie in 1e-3..1e15, giving Decimal "2 -> 0.5". For
    // 1.6e-07 and 3.2e-07, both are below 1e-3, giving Scientific for both.
    const auto whole = [](bool ok, double v)
    { return !ok || (v == std::trunc(v) && std::fabs(v) < 1e15); };
    const auto decimal = [](bool ok, double v)
    { return !ok || v == 0.0 || (std::fabs(v) >= 1e-3 && std::fabs(v) < 1e15); };
    const Style style = whole(oldOk, oldValue) && whole(newOk, newValue)       ? Style::Whole
                        : decimal(oldOk, oldValue) && decimal(newOk, newValue) ? Style::Decimal
                                                                               : Style::Scientific;
    if (oldOk)
        field.oldValue = NumberText(oldValue, style);
    if (newOk)
        field.newValue = NumberText(newValue, style);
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
        // An index outside diff.Changes() leaves the row as Same, with no change text, delta or
        // fields.
        if (item.change >= 0 && item.change < diff.Changes().size())
        {
            const CModelChange& change = diff.Changes()[item.change];
            row.state = StateOf(change.change);
            row.changeText =
                CModelChange::ChangeName(change.change) + CDiffWriter::ChangeNote(change);
            // Only a change with a credit gets a delta text. sharedDelta tells the view that the
            // figure is the hazard's whole ΔTCR, not this change's alone.
            if (const std::optional<double> credit = diff.Credit(change))
            {
                row.deltaText = CDiffWriter::DeltaText(*credit);
                row.sharedDelta = diff.Shared(change);
            }
            // The old place uses the change's old branch, the new place uses the item's current
            // branch.
            if (change.change == CModelChange::Change::Renamed)
                row.fields.append({QStringLiteral("name"), change.oldName, change.path.last(),
                                   CModelChange::Field::Form::Text});
            else if (change.change == CModelChange::Change::Moved)
                row.fields.append({QStringLiteral("place"), Place(change.oldPath, change.oldBranch),
                                   Place(change.path, item.branch),
                                   CModelChange::Field::Form::Text});
            row.fields.append(change.fields);
            // An item added or removed shows what it holds, or held.
            for (const CModelChange::Field& field : item.fields)
                if (!field.oldValue.isEmpty() || !field.newValue.isEmpty())
                    row.fields.append(field);
            // Runs after every field has been gathered, so the item's own number fields are
            // aligned too; text and other forms are left as they are.
            for (CModelChange::Field& field : row.fields)
                OneStyle(field);
        }
        rows.append(std::move(row));
    }
    return rows;
}
