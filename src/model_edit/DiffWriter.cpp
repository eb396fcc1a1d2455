/*
 * Formats a CVersionDiff as diff-like text and as one indented JSON document. TextLines writes a
 * "---"/"+++" header from the two sides' labels, then one ChangeLine per change, then RiskLines.
 * Both ChangeLine and Json ask the diff for each change's credited ΔTCR and whether that credit is
 * shared by the hazard's changes. The small public formatters are the ones CDiffRiskRows and
 * CDiffTreeRows use, so every view prints a number the same way.
 */
#include "model_edit/DiffWriter.h"

#include "common/NumberText.h"
#include "common/TextLine.h"
#include "model_edit/ModelChange.h"
#include "model_edit/SystemVersions.h"
#include "model_edit/VersionDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
const QString PathSeparator = QStringLiteral(" / ");

// A text field in quotes on one line: quotes, backslashes and line breaks escaped.
QString Quoted(const QString& text)
{
    QString line = CTextLine::OneLine(text);
    line.replace(u'"', QLatin1String("\\\"")).replace(u'\t', QLatin1String("\\t"));
    return u'"' + line + u'"';
}

using Form = CModelChange::Field::Form;

// Text is quoted. A distribution or object is printed as its stored text, or as "none" when empty.
// A number falls through and is printed as stored.
QString FieldValue(const CModelChange::Field& field, const QString& value)
{
    switch (field.form)
    {
    case Form::Text:
        return Quoted(value);
    case Form::Number:
        break;
    case Form::Distribution:
    case Form::Object:
        return value.isEmpty() ? QStringLiteral("none") : value;
    }
    return value;
}

QJsonValue JsonFieldValue(const CModelChange::Field& field, const QString& value)
{
    switch (field.form)
    {
    case Form::Text:
        return QJsonValue(value);
    case Form::Number:
        break;
    case Form::Distribution:
    case Form::Object:
        return value.isEmpty() ? QJsonValue(QJsonValue::Null)
                               : QJsonValue(QJsonDocument::fromJson(value.toUtf8()).object());
    }
    return QJsonValue(value.toDouble());
}

QJsonValue JsonNumber(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject JsonSide(const CVersionDiff::Side& side)
{
    return QJsonObject{{QStringLiteral("name"), side.name},
                       {QStringLiteral("version"), side.version}};
}
} // namespace

QString CDiffWriter::VerdictText(bool tolerable)
{
    return tolerable ? QStringLiteral("tolerable") : QStringLiteral("not acceptable");
}

// Only the plus sign is added here; zero and negative values get no added sign.
QString CDiffWriter::RiskText(std::optional<double> value)
{
    return value ? FormatScientific(*value) : QStringLiteral("none");
}

QString CDiffWriter::DeltaText(double value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + FormatScientific(value);
}

// The fraction is shown in per cent with one decimal: 0.25 gives "+25.0%". With no value the
// result is empty, and RiskLines then omits the part.
QString CDiffWriter::RelativeText(std::optional<double> value)
{
    if (!value)
        return QString();
    return (*value > 0 ? QStringLiteral("+") : QString()) + FormatFixed(*value * 100.0, 1) + u'%';
}

// A move that kept its path but left a branch changed only its branch, so the note names that
// branch instead of repeating the path.
QString CDiffWriter::ChangeNote(const CModelChange& change)
{
    if (change.change == CModelChange::Change::Renamed)
        return QStringLiteral(" (was %1)").arg(Quoted(change.oldName));
    if (change.change == CModelChange::Change::Moved)
        return change.oldPath == change.path && !change.oldBranch.isEmpty()
                   ? QStringLiteral(" (from the %1 branch)").arg(change.oldBranch)
                   : QStringLiteral(" (from %1)").arg(change.oldPath.join(PathSeparator));
    return QString();
}

// The line is made of the change name, kind name, path and note, then "key old -> new" pairs
// joined by commas, then the credit in brackets, labelled "hazard ΔTCR" when it is shared.
QString CDiffWriter::ChangeLine(const CVersionDiff& diff, const CModelChange& change)
{
    QString line = CModelChange::ChangeName(change.change) + u' ' +
                   CModelChange::KindName(change.kind) + u' ' + change.path.join(PathSeparator) +
                   ChangeNote(change);
    QStringList fields;
    for (const CModelChange::Field& field : change.fields)
        fields.append(field.key + u' ' + FieldValue(field, field.oldValue) +
                      QStringLiteral(" -> ") + FieldValue(field, field.newValue));
    if (!fields.isEmpty())
        line += QStringLiteral(": ") + fields.join(QStringLiteral(", "));
    if (const std::optional<double> credit = diff.Credit(change))
        line +=
            QStringLiteral(" [%1 %2]")
                .arg(diff.Shared(change) ? QStringLiteral("hazard ΔTCR") : QStringLiteral("ΔTCR"),
                     DeltaText(*credit));
    return line;
}

// Hazards whose Changed() is false are skipped. The relative part appears only when Relative() has
// a value, and the verdict only when it flipped. The total line is always written, even when no
// hazard changed.
QStringList CDiffWriter::RiskLines(const CVersionDiff& diff)
{
    QStringList lines;
    for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
    {
        if (!risk.Changed())
            continue;
        const std::optional<double> relative = risk.Relative();
        QString line = QStringLiteral("TCR %1: %2 -> %3 (%4")
                           .arg(risk.path.join(PathSeparator), RiskText(risk.oldRisk),
                                RiskText(risk.newRisk), DeltaText(risk.Delta()));
        if (relative)
            line += QStringLiteral(", ") + RelativeText(relative);
        line += u')';
        if (risk.VerdictChanged())
            line += QStringLiteral(", %1 -> %2")
                        .arg(VerdictText(risk.oldTolerable), VerdictText(risk.newTolerable));
        lines.append(line);
    }
    const double oldTotal = diff.OldTotal();
    const double newTotal = diff.NewTotal();
    const std::optional<double> relative = diff.TotalRelative();
    lines.append(QStringLiteral("total TCR: %1 -> %2 (%3%4)")
                     .arg(RiskText(oldTotal), RiskText(newTotal), DeltaText(newTotal - oldTotal),
                          relative ? QStringLiteral(", ") + RelativeText(relative) : QString()));
    return lines;
}

// An equal comparison returns no lines at all, header included, so a caller prints nothing.
QStringList CDiffWriter::TextLines(const CVersionDiff& diff)
{
    if (diff.Equal())
        return {};
    QStringList lines;
    lines.append(QStringLiteral("--- ") +
                 CSystemVersions::Label(diff.From().name, diff.From().version));
    lines.append(QStringLiteral("+++ ") +
                 CSystemVersions::Label(diff.To().name, diff.To().version));
    for (const CModelChange& change : diff.Changes())
        lines.append(ChangeLine(diff, change));
    lines.append(RiskLines(diff));
    return lines;
}

// The keys are conditional: oldName appears only for a rename. oldPath appears only for a move,
// and oldBranch only when the move had one. deltaTcr and sharedDelta appear only with a credit.
// "fields" is always present, possibly empty.
QByteArray CDiffWriter::Json(const CVersionDiff& diff)
{
    QJsonArray changes;
    for (const CModelChange& change : diff.Changes())
    {
        QJsonObject object{{QStringLiteral("change"), CModelChange::ChangeName(change.change)},
                           {QStringLiteral("kind"), CModelChange::KindName(change.kind)},
                           {QStringLiteral("path"), QJsonArray::fromStringList(change.path)}};
        if (change.change == CModelChange::Change::Renamed)
            object.insert(QStringLiteral("oldName"), change.oldName);
        if (change.change == CModelChange::Change::Moved)
        {
            object.insert(QStringLiteral("oldPath"), QJsonArray::fromStringList(change.oldPath));
            if (!change.oldBranch.isEmpty())
                object.insert(QStringLiteral("oldBranch"), change.oldBranch);
        }
        QJsonObject fields;
        for (const CModelChange::Field& field : change.fields)
            fields.insert(field.key, QJsonArray{JsonFieldValue(field, field.oldValue),
                                                JsonFieldValue(field, field.newValue)});
        object.insert(QStringLiteral("fields"), fields);
        if (const std::optional<double> credit = diff.Credit(change))
        {
            object.insert(QStringLiteral("deltaTcr"), *credit);
            object.insert(QStringLiteral("sharedDelta"), diff.Shared(change));
        }
        changes.append(object);
    }

    QJsonArray hazards;
    for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
    {
        // A side without a risk gets null for its tolerable flag, so a missing hazard is not read
        // as a verdict of false.
        hazards.append(QJsonObject{
            {QStringLiteral("name"), risk.name},
            {QStringLiteral("path"), QJsonArray::fromStringList(risk.path)},
            {QStringLiteral("old"), JsonNumber(risk.oldRisk)},
            {QStringLiteral("new"), JsonNumber(risk.newRisk)},
            {QStringLiteral("delta"), risk.Delta()},
            {QStringLiteral("relative"), JsonNumber(risk.Relative())},
            {QStringLiteral("oldTolerable"),
             risk.oldRisk ? QJsonValue(risk.oldTolerable) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("newTolerable"),
             risk.newRisk ? QJsonValue(risk.newTolerable) : QJsonValue(QJsonValue::Null)}});
    }
    // The total's relative change is null when TotalRelative() has no value.
    const QJsonObject total{{QStringLiteral("old"), diff.OldTotal()},
                            {QStringLiteral("new"), diff.NewTotal()},
                            {QStringLiteral("delta"), diff.NewTotal() - diff.OldTotal()},
                            {QStringLiteral("relative"), JsonNumber(diff.TotalRelative())}};
    const QJsonObject risk{
        {QStringLiteral("hazards"), hazards},
        {QStringLiteral("total"), total},
        {QStringLiteral("verdictsChanged"), QJsonArray::fromStringList(diff.VerdictsChanged())}};
    const QJsonObject root{{QStringLiteral("from"), JsonSide(diff.From())},
                           {QStringLiteral("to"), JsonSide(diff.To())},
                           {QStringLiteral("changes"), changes},
                           {QStringLiteral("risk"), risk}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
