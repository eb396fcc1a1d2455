#include "ModelDump.h"

#include "model_store/ModelDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

QStringList CModelDump::Rows(const QString& path)
{
    QStringList rows;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(path);
        if (db.open())
        {
            for (const char* table : {"System", "Hazard", "Event"})
            {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
                while (q.next())
                {
                    QStringList values{QLatin1String(table)};
                    for (int i = 0; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows << values.join(u'|');
                }
            }
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT name, seq FROM sqlite_sequence ORDER BY name"));
            while (q.next())
                rows << QStringLiteral("seq|%1|%2")
                            .arg(q.value(0).toString(), q.value(1).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return rows;
}

namespace
{
void EventShape(CModelDatabase& store, int hazId, int parentId, int branch, int depth,
                QStringList& lines)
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
        EventShape(store, hazId, e.Event_ID, ParentAction::Yes, depth + 1, lines);
        EventShape(store, hazId, e.Event_ID, ParentAction::No, depth + 1, lines);
    }
}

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
        EventShape(store, h.Haz_ID, 0, ParentAction::Root, depth + 2, lines);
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
    if (!store.GetSystem(row, sysId) || row.isEmpty())
        return QString();
    QStringList lines;
    SystemShape(store, row.first(), 0, true, lines);
    return lines.join(u'\n');
}
