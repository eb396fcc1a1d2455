#include "model_store/SchemaLadder.h"

#include "model_store/ChangeLogSql.h"

#include <array>

namespace
{
struct Step
{
    QStringList models;
    QStringList libraries;
    // A server database's alone (it holds both stores): what only a server has use for.
    QStringList server = {};
};

const QString FileMark = QStringLiteral("-- file only\n");
const QString ServerMark = QStringLiteral("-- server only\n");

QStringList Marked(const QStringList& statements, bool server)
{
    QStringList out;
    for (const QString& statement : statements)
        out << (server ? CSchemaLadder::OnServerOnly(statement)
                       : CSchemaLadder::OnFileOnly(statement));
    return out;
}

// Step n takes a database from version n - 1 to n. A step never changes once released: a new
// table or column is a new step.
const std::array<Step, CSchemaLadder::Current>& Ladder()
{
    static const std::array<Step, CSchemaLadder::Current> ladder = {{
        // 1: the models and the libraries of reference events and accidents. The counters
        // never reuse an identifier (AUTOINCREMENT), as pictures are named after Haz_ID.
        {{
             QStringLiteral(
                 "CREATE TABLE System (Sys_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "Sys_Title VARCHAR(199), Sys_Name VARCHAR(199), Sys_Analyst VARCHAR(199), "
                 "Sys_Approvedby VARCHAR(199), Sys_TIR DOUBLE, Sys_Units VARCHAR(199), "
                 "Sys_FatalityUnits VARCHAR(199), Sys_FunctionDesc TEXT, Sys_Notes TEXT, "
                 "Sys_RefDoc TEXT, Sys_Date DATETIME, Parent_ID INTEGER, Type INTEGER, "
                 "Version INTEGER, DeleteFlag INTEGER DEFAULT 0, ProbFromDatabase INTEGER)"),
             QStringLiteral(
                 "CREATE TABLE Hazard (Haz_ID INTEGER PRIMARY KEY AUTOINCREMENT, System_ID "
                 "INTEGER, Haz_Title VARCHAR(199), Haz_Name VARCHAR(199), Haz_Analyst "
                 "VARCHAR(199), Haz_Approvedby VARCHAR(199), Haz_Duration DOUBLE, "
                 "Haz_ExposureTime DOUBLE, Haz_Mitigation TEXT, Haz_Notes TEXT, Haz_Validation "
                 "TEXT, Haz_Rate DOUBLE, Tolerable_HR DOUBLE, DeleteFlag INTEGER DEFAULT 0, "
                 "IsProbFromDatabase INTEGER)"),
             QStringLiteral(
                 "CREATE TABLE Event (Event_ID INTEGER PRIMARY KEY AUTOINCREMENT, Sys_ID INTEGER, "
                 "Haz_ID INTEGER, Event_Title VARCHAR(199), Event_Name VARCHAR(199), "
                 "Event_YesProbability DOUBLE, Event_ParentID INTEGER, Event_Analyst "
                 "VARCHAR(199), Event_Approvedby VARCHAR(199), Event_FunctionDesc TEXT, "
                 "Event_Type INTEGER, Accident_Number DOUBLE, Fatility DOUBLE, Exposed INTEGER, "
                 "Event_ParentAction INTEGER, DeleteFlag INTEGER DEFAULT 0)"),
             QStringLiteral("CREATE INDEX Event_Haz_ID ON Event (Haz_ID)"),
             QStringLiteral("CREATE INDEX Event_Event_ParentID ON Event (Event_ParentID)"),
             QStringLiteral("CREATE INDEX Hazard_System_ID ON Hazard (System_ID)"),
             QStringLiteral("CREATE INDEX System_Parent_ID ON System (Parent_ID)"),
             QStringLiteral("CREATE INDEX System_Sys_Name ON System (Sys_Name)"),
         },
         {
             QStringLiteral(
                 "CREATE TABLE Event_History (Event_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "Event_Name VARCHAR(199), Event_Description TEXT, Event_Probability REAL)"),
             QStringLiteral("CREATE TABLE Accident_Master (Accident_ID INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, Accident_Name VARCHAR(199), Description TEXT)"),
             QStringLiteral(
                 "CREATE TABLE Accident_History (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "Accident_ID INTEGER, Fatality_1 INTEGER, Fatality_2 INTEGER, "
                 "Fatality_3 INTEGER, Other_Fatality INTEGER, Person_Exposed INTEGER, "
                 "Weight_1 REAL, Weight_2 REAL, Weight_3 REAL, OtherFatalityWeight REAL, "
                 "Name VARCHAR(199))"),
             QStringLiteral(
                 "CREATE INDEX Accident_History_Accident_ID ON Accident_History (Accident_ID)"),
         }},
        // 2: distributions of the numbers. Files of the releases before versions may have the
        // table already (it was made on the first distribution saved), servers always have it.
        {{
             QStringLiteral("CREATE TABLE IF NOT EXISTS Uncertainty (Unc_ID INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, Item_ID INTEGER, Unc_Field VARCHAR(40), "
                            "Unc_Distribution VARCHAR(40), Unc_Param1 DOUBLE, Unc_Param2 DOUBLE, "
                            "Unc_Param3 DOUBLE)"),
             QStringLiteral(
                 "CREATE INDEX IF NOT EXISTS Uncertainty_Item_ID ON Uncertainty (Item_ID)"),
         },
         {}},
        // 3: the server's writers' lock, a row per store. Locking a row needs UPDATE on its
        // table, which `quillon grant` gives writers only, so a reviewer cannot hold the writers
        // up (an advisory lock any role may take). The roles that write already are granted it
        // here (its maker owns it): the grants made before it covered only the tables then.
        {{},
         {},
         {
             QStringLiteral("CREATE TABLE IF NOT EXISTS Quillon_WriteLock (Store INTEGER NOT NULL "
                            "PRIMARY KEY)"),
             QStringLiteral("INSERT INTO Quillon_WriteLock (Store) VALUES (%1), (%2) ON CONFLICT "
                            "DO NOTHING")
                 .arg(CSchemaLadder::ModelsLockRow)
                 .arg(CSchemaLadder::LibrariesLockRow),
             QStringLiteral(
                 "DO $$DECLARE r name; BEGIN FOR r IN SELECT rolname FROM pg_catalog.pg_roles "
                 "WHERE rolname NOT LIKE 'pg\\_%' AND has_table_privilege(oid, 'system', "
                 "'UPDATE') AND NOT has_table_privilege(oid, 'quillon_writelock', 'UPDATE') LOOP "
                 "EXECUTE format('GRANT SELECT, UPDATE ON quillon_writelock TO %I', r); END LOOP; "
                 "END$$"),
         }},
        // 4: the change log, the hazards' statuses and measures, and what keeps them: triggers
        // that write the log and check the status rules (a file's are the program's own, set up
        // on each of its connections; see CChangeLogSql).
        {CChangeLogSql::Tables() + Marked(CChangeLogSql::FileObjects(), false) +
             Marked(CChangeLogSql::ServerObjects(), true),
         {},
         // The roles granted before keep what `quillon grant` gives on the new tables: a writer
         // writes statuses and measures, a reviewer changes statuses and verifies measures,
         // every role reads the log.
         {QStringLiteral(
             "DO $$DECLARE r name; BEGIN FOR r IN SELECT rolname FROM pg_catalog.pg_roles WHERE "
             "rolname NOT LIKE 'pg\\_%' AND has_table_privilege(oid, 'system', 'SELECT') AND NOT "
             "pg_has_role(oid, (SELECT relowner FROM pg_class WHERE oid = 'system'::regclass), "
             "'MEMBER') LOOP EXECUTE format('GRANT SELECT ON change_log, hazard_log, "
             "hazard_measure TO %I', r); IF has_table_privilege(r, 'system', 'UPDATE') THEN "
             "EXECUTE format('GRANT INSERT, UPDATE, DELETE ON hazard_log, hazard_measure TO %I', "
             "r); EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO "
             "%I', current_schema(), r); ELSE EXECUTE format('GRANT INSERT, UPDATE ON "
             "hazard_log TO %I', r); EXECUTE format('GRANT UPDATE (measure_status, "
             "measure_evidence) ON hazard_measure TO %I', r); END IF; END LOOP; END$$")}},
        // 5: the fault trees of a system version (on its System row), their gates and events
        // (one row per name in the version, however many gates take it; a gate's inputs are
        // names, one a line) and the links that take a hazard's rate or an event's Yes
        // probability from a tree's top. A file that lost its version record may have them.
        {QStringList{
             QStringLiteral("CREATE TABLE IF NOT EXISTS Fault_Tree (FT_ID INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, Sys_ID INTEGER, FT_Name VARCHAR(199), FT_Description "
                            "TEXT, FT_Top VARCHAR(199))"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS Fault_Tree_Sys_ID ON Fault_Tree (Sys_ID)"),
             QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS FT_Node (Node_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "Sys_ID INTEGER, Node_Name VARCHAR(199), Node_Description TEXT, Node_Kind "
                 "VARCHAR(20), Node_Min INTEGER, Node_Inputs TEXT, Node_Probability DOUBLE, "
                 "Node_Rate DOUBLE, Node_Exposure DOUBLE, Node_State INTEGER, Node_Distribution "
                 "VARCHAR(40), Node_Param1 DOUBLE, Node_Param2 DOUBLE, Node_Param3 DOUBLE)"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS FT_Node_Sys_ID ON FT_Node (Sys_ID)"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS FT_Link (Link_ID INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, Item_ID INTEGER, Link_Field VARCHAR(40), Link_Tree "
                            "VARCHAR(199))"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS FT_Link_Item_ID ON FT_Link (Item_ID)"),
         } + Marked(CChangeLogSql::ServerObjects(5), true),
         {},
         // The roles granted before keep what `quillon grant` gives on the new tables.
         {QStringLiteral(
             "DO $$DECLARE r name; BEGIN FOR r IN SELECT rolname FROM pg_catalog.pg_roles WHERE "
             "rolname NOT LIKE 'pg\\_%' AND has_table_privilege(oid, 'system', 'SELECT') AND NOT "
             "pg_has_role(oid, (SELECT relowner FROM pg_class WHERE oid = 'system'::regclass), "
             "'MEMBER') LOOP EXECUTE format('GRANT SELECT ON fault_tree, ft_node, ft_link TO %I', "
             "r); IF has_table_privilege(r, 'system', 'UPDATE') THEN EXECUTE format('GRANT "
             "INSERT, UPDATE, DELETE ON fault_tree, ft_node, ft_link TO %I', r); EXECUTE "
             "format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO %I', "
             "current_schema(), r); END IF; END LOOP; END$$")}},
    }};
    return ladder;
}
} // namespace

QStringList CSchemaLadder::Steps(Store store, int from)
{
    QStringList statements;
    for (int version = from + 1; version <= Current; ++version)
    {
        const Step& step = Ladder()[size_t(version - 1)];
        if (store != Store::Libraries)
            statements += step.models;
        if (store != Store::Models)
            statements += step.libraries;
        if (store == Store::Both)
            statements += step.server;
    }
    return statements;
}

QStringList CSchemaLadder::ServerSteps(int from)
{
    QStringList statements;
    for (int version = from + 1; version <= Current; ++version)
        statements += Ladder()[size_t(version - 1)].server;
    return statements;
}

QStringList CSchemaLadder::Record(int version)
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS Quillon_Schema (Version INTEGER NOT NULL)"),
            QStringLiteral("DELETE FROM Quillon_Schema"),
            QStringLiteral("INSERT INTO Quillon_Schema (Version) VALUES (%1)").arg(version)};
}

QString CSchemaLadder::OnFileOnly(const QString& statement)
{
    return FileMark + statement;
}

QString CSchemaLadder::OnServerOnly(const QString& statement)
{
    return ServerMark + statement;
}

QStringList CSchemaLadder::ForEngine(const QStringList& schema, bool server)
{
    const QString& mine = server ? ServerMark : FileMark;
    const QString& other = server ? FileMark : ServerMark;
    QStringList out;
    for (const QString& statement : schema)
        if (statement.startsWith(mine))
            out << statement.mid(mine.size());
        else if (!statement.startsWith(other))
            out << statement;
    return out;
}
