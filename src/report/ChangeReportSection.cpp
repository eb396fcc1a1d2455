#include "report/ChangeReportSection.h"

#include "model_edit/ChangeAuthors.h"
#include "model_edit/DiffRiskRows.h"
#include "model_edit/DiffWriter.h"
#include "model_edit/SystemVersions.h"
#include "model_edit/VersionDiff.h"
#include "report/ReportDocument.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>

namespace
{
using Align = CDocParagraph::Alignment;
using Field = CModelChange::Field;

// The changes of one hazard, or of the system and its parts (hazard null).
struct Group
{
    const CVersionDiff::HazardRisk* hazard = nullptr;
    QList<const CModelChange*> changes;
};

// A table with its column headings in a shaded first row that each page repeats.
CDocTable& AddTable(CReportDocument& doc, int rows, const QStringList& columns,
                    std::initializer_list<double> widths)
{
    CDocTable& table = *doc.AddTable(doc.InsertionPoint(), rows + 1, int(columns.size()));
    table.SetBorders(CDocTable::BorderStyle::Single, CDocTable::BorderStyle::Single);
    int column = 1;
    for (const double width : widths)
        table.SetColumnWidth(column++, width);
    table.ShadeRow(1, CDocTable::Shading::Gray25);
    table.SetHeaderRows(1);
    return table;
}

void WriteCell(CDocTable& table, int row, int column, const QString& text, bool bold = false)
{
    table.AppendCellText(row, column, text);
    table.SetCellVerticalAlignment(row, column, CDocTable::VerticalAlignment::Center);
    table.SetCellBold(row, column, row == 1 || bold);
}

void WriteRow(CDocTable& table, int row, const QStringList& texts, bool bold = false)
{
    for (int column = 1; column <= texts.size(); ++column)
        WriteCell(table, row, column, texts[column - 1], bold);
}

// A field's value in a cell: a text as it is, a number as the exchange file writes it, a
// distribution with its parameters as the exchange file names and writes them, without the
// JSON's braces and quotes ("lognormal, mean: 2e-07, errorFactor: 3"; "none" where the number
// has none); a measure or closing of the hazard log likewise, its texts as they are
// ("number: 1, text: Speed supervision, ...").
QString CellValue(const Field& field, const QString& value)
{
    if (field.form != Field::Form::Distribution && field.form != Field::Form::Object)
        return value;
    if (value.isEmpty())
        return QStringLiteral("none");
    const QJsonObject object = QJsonDocument::fromJson(value.toUtf8()).object();
    // The keys in the file's order, which the object does not keep.
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end(),
              [&](const QString& a, const QString& b)
              {
                  return value.indexOf(u'"' + a + QStringLiteral("\": ")) <
                         value.indexOf(u'"' + b + QStringLiteral("\": "));
              });
    QStringList parts;
    for (const QString& key : std::as_const(keys))
    {
        const QJsonValue v = object.value(key);
        QString text = v.toString();
        if (v.isDouble())
        {
            // A number as the file writes it: its own text, up to the next member.
            const QString label = u'"' + key + QStringLiteral("\": ");
            const qsizetype from = value.indexOf(label) + label.size();
            qsizetype to = from;
            while (to < value.size() && value[to] != u',' && value[to] != u'}')
                ++to;
            text = value.mid(from, to - from);
        }
        parts << (key == QLatin1String("distribution") ? text : key + QStringLiteral(": ") + text);
    }
    return parts.join(QStringLiteral(", "));
}

// The item's kind and its names below the group's own item: "event Signal / Brake applied".
QString ItemText(const CModelChange& change, const Group& group)
{
    const qsizetype above = group.hazard ? group.hazard->path.size() : 1;
    QStringList names = change.path.mid(above);
    if (names.isEmpty())
        names = QStringList{change.path.last()};
    return CModelChange::KindName(change.kind) + u' ' + names.join(QStringLiteral(" / "));
}

QList<Group> Groups(const CVersionDiff& diff)
{
    Group system;
    QMap<int, Group> hazards; // by entry in diff.Hazards(), which is their order
    for (const CModelChange& change : diff.Changes())
    {
        const CVersionDiff::HazardRisk* risk = diff.RiskOf(change);
        if (!risk)
        {
            system.changes.append(&change);
            continue;
        }
        Group& group = hazards[int(risk - diff.Hazards().constData())];
        group.hazard = risk;
        group.changes.append(&change);
    }
    QList<Group> groups;
    if (!system.changes.isEmpty())
        groups.append(system);
    groups.append(hazards.values());
    return groups;
}

void WriteChangedItems(CReportDocument& doc, const CVersionDiff& diff,
                       const CChangeAuthors* authors)
{
    doc.TypeHeading(QStringLiteral("Changed items"), 12);
    QStringList columns{QStringLiteral("Item"), QStringLiteral("Change"), QStringLiteral("Field"),
                        QStringLiteral("Old"), QStringLiteral("New")};
    if (authors)
        columns.append(QStringLiteral("Changed by"));
    for (const Group& group : Groups(diff))
    {
        doc.SetBold(true);
        doc.SetKeepWithNext(true);
        doc.TypeText(group.hazard ? QStringLiteral("Hazard ") +
                                        group.hazard->path.mid(1).join(QStringLiteral(" / "))
                                  : QStringLiteral("System ") + diff.To().name);
        doc.TypeParagraphs(1);
        doc.SetKeepWithNext(false);
        doc.SetBold(false);

        int rows = 0;
        for (const CModelChange* change : group.changes)
            rows += qMax(1, int(change->fields.size()));
        CDocTable& table = authors ? AddTable(doc, rows, columns, {84, 56, 70, 76, 76, 106})
                                   : AddTable(doc, rows, columns, {120, 80, 88, 90, 90});
        WriteRow(table, 1, columns);
        int row = 2;
        for (const CModelChange* change : group.changes)
        {
            WriteCell(table, row, 1, ItemText(*change, group));
            WriteCell(table, row, 2,
                      CModelChange::ChangeName(change->change) + CDiffWriter::ChangeNote(*change));
            // Who changed the item, when and why: every entry of the log, a line each.
            if (authors)
            {
                QStringList lines;
                for (const CChangeHistory::Entry& entry : authors->Of(*change))
                    lines << CChangeAuthors::Text(entry);
                WriteCell(table, row, 6, lines.join(u'\n'));
            }
            const int first = row;
            for (const Field& field : change->fields)
            {
                WriteCell(table, row, 3, field.key);
                WriteCell(table, row, 4, CellValue(field, field.oldValue));
                WriteCell(table, row, 5, CellValue(field, field.newValue));
                ++row;
            }
            if (row == first)
                ++row;
            // An item with several fields names itself once, beside all of them.
            if (row - first > 1)
            {
                table.MergeCells(first, 1, row - 1, 1);
                table.MergeCells(first, 2, row - 1, 2);
                if (authors)
                    table.MergeCells(first, 6, row - 1, 6);
            }
        }
        doc.GoToEnd();
        doc.TypeParagraphs(1);
    }
}

void WriteRisk(CReportDocument& doc, const CVersionDiff& diff)
{
    doc.TypeHeading(QStringLiteral("Total collective risk before and after"), 12);
    QStringList columns = CDiffRiskRows::Columns();
    columns.append(QStringLiteral("Verdict"));
    const QList<CDiffRiskRows::Row> rows = CDiffRiskRows::Build(diff, true);
    CDocTable& table = AddTable(doc, int(rows.size()), columns, {148, 62, 62, 62, 54, 80});
    WriteRow(table, 1, columns);
    int row = 2;
    for (const CDiffRiskRows::Row& texts : rows)
        WriteRow(table, row++, texts.cells + QStringList{texts.verdict},
                 texts.total || texts.verdictChanged);
    doc.GoToEnd();
    doc.TypeParagraphs(1);

    for (const CDiffRiskRows::Row& texts : rows)
    {
        if (!texts.verdictChanged)
            continue;
        doc.TypeText(texts.cells.front() + QStringLiteral(": ") + texts.verdict);
        doc.TypeParagraphs(1);
    }
}
} // namespace

QString CChangeReportSection::Heading(int version)
{
    return QStringLiteral("Changes since version %1").arg(version);
}

void CChangeReportSection::Write(CReportDocument& doc, const CVersionDiff& diff,
                                 const CChangeAuthors* authors)
{
    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.TypeHeading(Heading(diff.From().version), 15);
    if (diff.Equal())
    {
        doc.TypeText(QStringLiteral("No changes."));
        doc.TypeParagraphs(1);
        return;
    }
    doc.TypeText(QStringLiteral("%1 compared with %2: %3 changed item(s).")
                     .arg(CSystemVersions::Label(diff.To().name, diff.To().version),
                          CSystemVersions::Label(diff.From().name, diff.From().version))
                     .arg(diff.Changes().size()));
    doc.TypeParagraphs(2);
    WriteChangedItems(doc, diff, authors);
    doc.TypeParagraphs(1);
    WriteRisk(doc, diff);
}
