/*
 * Gives two views of a model for before-and-after checks. Rows reads the committed tables through
 * a separate SQLite connection and writes each row as "table|col|col…", then adds the
 * autoincrement counters. Shape walks one system's live rows through the store, depth first: the
 * system line, then each hazard with its distributions and event tree, then each child system. It
 * leaves out identifiers so that copied systems print the same.
 */
#include "ModelDump.h"

#include "model_store/ModelDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList CModelDump::Rows(const QString& path)
{
    QStringList rows;
    {
        // The connection lives in an inner block so that db is destroyed before removeDatabase.
        // Removing a connection while a QSqlDatabase copy of it still exists makes Qt warn that it
        // is still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(path);
        if (db.open())
        {
            // A file without the Uncertainty or fault tree tables simply has none of their rows.
            for (const char* table :
                 {"System", "Hazard", "Event", "Uncertainty", "Fault_Tree", "FT_Node", "FT_Link"})
            {
                QSqlQuery q(db);
                // ORDER BY 1 sorts on the first column, so the order does not depend on how the
                // file stores its rows. A table the file lacks makes exec fail, which leaves q
                // with no rows.
                q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
                while (q.next())
                {
                    // Each line starts with the table name. A Hazard row with columns 7, 3 and
                    // "Fire" gives "Hazard|7|3|Fire".
                    QStringList values{QLatin1String(table)};
                    for (int i = 0; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows << values.join(u'|');
                }
            }
            // The sqlite_sequence counters are added as "seq|table|value" lines, so two files with
            // equal rows but different counters do not compare equal.
            QSqlQuery q(db);
            // The change log's counter moves with every write: it is no model row.
            q.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence WHERE name <> "
                                  "'Change_Log' ORDER BY name"));
            while (q.next())
                rows << QStringLiteral("seq|%1|%2")
                            .arg(q.value(0).toString(), q.value(1).toString());
        }
        db.close();
    }
    // Only runs after the block has ended, when no handle to "dump" is left, so the next call can
    // add the connection again.
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return rows;
}

namespace
{
// The distributions of one item's numbers, one line each, below the item's line.
void UncertaintyShape(const CUncertaintyList& rows, int itemId, bool hazard, int depth,
                      QStringList& lines)
{
    for (const CUncertainty& row : rows)
    {
        // The list holds the distributions of both the hazard and its events. The field kind is
        // checked as well as the id because a hazard and an event, kept in different tables, may
        // share an id.
        if (row.Item_ID != itemId || CUncertainty::IsHazardField(row.Unc_Field) != hazard)
            continue;
        const CDistribution& d = row.Distribution;
        // All three parameters are printed whatever the kind. The 'g' format with 17 digits is
        // enough to round-trip a double, so even the smallest change shows.
        lines << QString(depth * 2, u' ') + QStringLiteral("~ %1 %2 %3 %4 %5")
                                                .arg(CUncertainty::FieldName(row.Unc_Field),
                                                     CDistribution::KindName(d.GetKind()))
                                                .arg(d.Parameter(0), 0, 'g', 17)
                                                .arg(d.Parameter(1), 0, 'g', 17)
                                                .arg(d.Parameter(2), 0, 'g', 17);
    }
}

// Prints the children on one branch of parentId. For each child it prints its line, then its
// distributions, then its whole Yes subtree before its No subtree. This keeps the order fixed for
// equal trees.
void EventShape(CModelDatabase& store, const CUncertaintyList& uncertainties, int hazId,
                int parentId, int branch, int depth, QStringList& lines)
{
    CEventTreeList nodes;
    store.GetChildEvents(nodes, hazId, parentId, branch);
    for (const CEventTree& e : nodes)
    {
        lines << QString(depth * 2, u' ') +
                     QStringLiteral("event %1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                         .arg(e.Event_ParentAction)
                         .arg(e.Event_Type)
                         .arg(e.Event_Name, e.Event_Title)
                         .arg(e.Event_YesProbability)
                         .arg(e.Event_Analyst, e.Event_Approvedby, e.Event_FunctionDesc)
                         .arg(e.Accident_Number)
                         .arg(double(e.Fatility))
                         .arg(e.Exposed);
        UncertaintyShape(uncertainties, e.Event_ID, false, depth + 1, lines);
        EventShape(store, uncertainties, hazId, e.Event_ID, ParentAction::Yes, depth + 1, lines);
        EventShape(store, uncertainties, hazId, e.Event_ID, ParentAction::No, depth + 1, lines);
    }
}

// With top set, the Version is printed as "-" for the top row only, so two versions of one system
// give the same text; child systems still print theirs.
void SystemShape(CModelDatabase& store, const CSystem& s, int depth, bool top, QStringList& lines)
{
    lines << QString(depth * 2, u' ') +
                 QStringLiteral("system %1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
                     .arg(s.Type)
                     .arg(s.Sys_Name, s.Sys_Title, s.Sys_Analyst, s.Sys_Approvedby)
                     .arg(s.Sys_TIR)
                     .arg(s.Sys_Units, s.Sys_FatalityUnits, s.Sys_FunctionDesc, s.Sys_Notes,
                          s.Sys_RefDoc)
                     .arg(s.Sys_Date)
                     .arg(top ? QStringLiteral("-") : QString::number(s.Version));
    CHazardList hazards;
    store.GetHazards(hazards, s.Sys_ID);
    for (const CHazard& h : hazards)
    {
        lines << QString(depth * 2 + 2, u' ') +
                     QStringLiteral("hazard %1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                         .arg(h.Haz_Name, h.Haz_Title, h.Haz_Analyst, h.Haz_Approvedby)
                         .arg(h.Haz_Duration)
                         .arg(h.Haz_Mitigation, h.Haz_Notes, h.Haz_Validation)
                         .arg(h.Haz_Rate)
                         .arg(h.Tolerable_HR)
                         .arg(h.IsProbFromDatabase);
        CUncertaintyList uncertainties;
        store.GetUncertaintiesOfHazard(uncertainties, h.Haz_ID);
        UncertaintyShape(uncertainties, h.Haz_ID, true, depth + 2, lines);
        // An event tree starts from parent 0 on the Root branch.
        EventShape(store, uncertainties, h.Haz_ID, 0, ParentAction::Root, depth + 2, lines);
    }
    CSystemList children;
    store.GetChildSystems(children, s.Sys_ID);
    for (const CSystem& child : children)
        SystemShape(store, child, depth + 1, false, lines);
}
} // namespace

QString CModelDump::Shape(CModelDatabase& store, int sysId)
{
    CSystemList row;
    // Gives an empty string when the row cannot be read or does not exist.
    if (!store.GetSystem(row, sysId) || row.isEmpty())
        return QString();
    QStringList lines;
    SystemShape(store, row.first(), 0, true, lines);
    return lines.join(u'\n');
}
