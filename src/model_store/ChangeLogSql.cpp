/*
 * Builds the SQL text that keeps a change log of the model and enforces the hazard status rules.
 * It targets two engines: a data folder's file, written in SQLite syntax, and a server, written in
 * PostgreSQL syntax. For each logged table, Entries inserts one Change_Log row per changed field
 * from FieldRows, with the item's system path from SystemPath, and Reopening sends a closed or
 * controlled hazard back to Open. Tables and FileObjects/ServerObjects install the lasting tables
 * and guards, and FileSession installs a file connection's temporary triggers. Bulk writes go
 * through Operation, which writes one entry and then silences row logging until FileBulkEnd or the
 * end of the transaction.
 */
#include "model_store/ChangeLogSql.h"

#include "model_store/ChangeLogTables.h"
#include "model_store/HazardStatus.h"

#include <functional>
#include <vector>

namespace
{
using Engine = CChangeLogSql::Engine;

// Written as Status_Reason by Reopening and handed out by ReopenReason, so both read the same
// text.
const QString Reopen = QStringLiteral("Reopened by itself: its figures changed.");

// Returns a NULL-aware inequality for each engine. NULL against a value counts as a change; NULL
// against NULL does not.
QString Differs(Engine engine)
{
    return engine == Engine::File ? QStringLiteral(" IS NOT ")
                                  : QStringLiteral(" IS DISTINCT FROM ");
}

using Field = CChangeLogTables::Field;
using Logged = CChangeLogTables::Logged;
const QString& HazardName = CChangeLogTables::HazardName;
const QString& HazardSystem = CChangeLogTables::HazardSystem;

QString Quote(const QString& text)
{
    return CChangeLogTables::Quote(text);
}

QList<Logged> LoggedTables(Engine engine)
{
    return CChangeLogTables::All(engine);
}

// Replaces every "R." in a template with the row alias. For example, "R.Haz_Name" with "NEW"
// becomes "NEW.Haz_Name".
QString WithRow(QString sql, const QString& row)
{
    return sql.replace(QStringLiteral("R."), row + u'.');
}

// The trigger event that a logging statement is built for.
enum class Op
{
    Insert,
    Update,
    Delete
};

// The fields' rows of one change: name, old and new text, whether it changed, its own reason.
QString FieldRows(Engine engine, const Logged& t, Op op)
{
    const QString none = QStringLiteral("CAST(NULL AS TEXT)");
    const QString yes = QStringLiteral("(1 = 1)");
    QStringList rows;
    if (!t.fieldsOnly && op != Op::Update)
    {
        const QString name =
            WithRow(t.name, op == Op::Insert ? QStringLiteral("NEW") : QStringLiteral("OLD"));
        rows << (op == Op::Insert ? QStringLiteral("SELECT 'added' AS Field, %1 AS Old, %2 AS New, "
                                                   "%3 AS Changed, %1 AS Reason")
                                        .arg(none, name, yes)
                                  : QStringLiteral("SELECT 'removed' AS Field, %2 AS Old, %1 AS "
                                                   "New, %3 AS Changed, %1 AS Reason")
                                        .arg(none, name, yes));
        return rows.join(QString());
    }
    for (const Field& f : t.fields)
    {
        // The label is read from OLD on a delete, because a deleted row has no NEW.
        const QString label =
            WithRow(f.name, op == Op::Delete ? QStringLiteral("OLD") : QStringLiteral("NEW"));
        // On an insert, the old value is the field's initial text, which is what a new row is
        // compared against.
        const QString oldValue =
            op == Op::Insert ? f.initial : WithRow(f.value, QStringLiteral("OLD"));
        const QString newValue = op == Op::Delete ? none : WithRow(f.value, QStringLiteral("NEW"));
        // On an update, only a difference in the raw values logs the field. On an insert, the new
        // value must be non-empty and differ from the initial text, so a blank or default field
        // writes nothing. On a delete, only fields that were non-empty are logged.
        const QString changed =
            op == Op::Update ? u'(' + WithRow(f.raw, QStringLiteral("OLD")) + Differs(engine) +
                                   WithRow(f.raw, QStringLiteral("NEW")) + u')'
            // A first or last row: its values that say something.
            : op == Op::Insert
                ? QStringLiteral("(nullif(") + newValue + QStringLiteral(", '') IS NOT NULL AND ") +
                      newValue + Differs(engine) + f.initial + u')'
                : QStringLiteral("(nullif(") + oldValue + QStringLiteral(", '') IS NOT NULL)");
        // A field's own reason column is read from NEW; deletes and fields without one give NULL.
        // Entries then falls back to the session's reason through coalesce.
        const QString reason = f.reason.isEmpty() || op == Op::Delete
                                   ? none
                                   : WithRow(f.reason, QStringLiteral("NEW"));
        rows << QStringLiteral("SELECT ") + label + QStringLiteral(" AS Field, ") + oldValue +
                    QStringLiteral(" AS Old, ") + newValue + QStringLiteral(" AS New, ") + changed +
                    QStringLiteral(" AS Changed, ") + reason + QStringLiteral(" AS Reason");
    }
    // UNION ALL keeps one row per field, each later filtered by its Changed column.
    return rows.join(QStringLiteral(" UNION ALL "));
}

// Shared by row entries and bulk entries. ServerObjects adds Log_Xact by replacing the text
// "Log_Reason)", so the list must keep that ending.
const QString LogColumns = QStringLiteral(
    "INSERT INTO Change_Log (Log_At, Log_User, Top_ID, Log_System, Log_Version, Item_Kind, "
    "Item_ID, Item_Name, Item_Path, Log_Field, Old_Value, New_Value, Log_Reason) ");

// A UTC timestamp of the same text shape on both engines: date, "T", time to the second, then "Z".
QString Now(Engine engine)
{
    return engine == Engine::File
               ? QStringLiteral("strftime('%Y-%m-%dT%H:%M:%SZ', 'now')")
               : QStringLiteral(
                     "to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')");
}

// The file reads the user stored by FileSession; the server uses the login's session_user.
QString User(Engine engine)
{
    return engine == Engine::File ? QStringLiteral("q.User")
                                  : QStringLiteral("CAST(session_user AS TEXT)");
}

// The file reads the reason that SetReason stores; the server reads the quillon.reason setting,
// where an empty value counts as no reason.
QString SessionReason(Engine engine)
{
    return engine == Engine::File
               ? QStringLiteral("q.Reason")
               : QStringLiteral("nullif(current_setting('quillon.reason', true), '')");
}

// The top System row above System row start and the name path down to start: Top_ID, Name,
// Version, Path. The walk goes up from start alone (bounded against a looped Parent_ID), so an
// entry costs the depth of its own row, whatever the size of the tree; the names are joined once
// at the end rather than at every step.
QString SystemPath(Engine engine, const QString& start)
{
    const QString system =
        engine == Engine::File ? QStringLiteral("main.System") : QStringLiteral("system");
    // The path is NULL unless every name on the walk is non-NULL. Names are joined from the
    // greatest depth down. For example, top "Plant" at depth 2, "Pump" at depth 1 and start
    // "Valve" at depth 0 give "Plant / Pump / Valve".
    const QString path =
        engine == Engine::File
            ? QStringLiteral("(SELECT CASE WHEN count(*) = count(Name) THEN group_concat(Name, ' "
                             "/ ') END FROM (SELECT Name FROM up ORDER BY Depth DESC))")
            : QStringLiteral("(SELECT CASE WHEN count(*) = count(Name) THEN string_agg(Name, ' / "
                             "' ORDER BY Depth DESC) END FROM up)");
    // The walk stops after a Type 0 row or at depth 100000. The outer select keeps only the Type 0
    // row, so a walk that never reaches one gives no row: the caller's LEFT JOIN then yields
    // NULLs, which Entries turns into an empty path.
    return QStringLiteral("WITH RECURSIVE up(Cur, Parent, Type, Name, Depth) AS (SELECT Sys_ID, "
                          "Parent_ID, Type, Sys_Name, 0 FROM ") +
           system + QStringLiteral(" WHERE Sys_ID = ") + start +
           QStringLiteral(" UNION ALL SELECT s.Sys_ID, s.Parent_ID, s.Type, s.Sys_Name, up.Depth "
                          "+ 1 FROM up JOIN ") +
           system +
           QStringLiteral(" s ON s.Sys_ID = up.Parent WHERE up.Type <> 0 AND up.Depth < 100000) "
                          "SELECT t.Cur AS Top_ID, t.Name AS Name, s.Version AS Version, ") +
           path + QStringLiteral(" AS Path FROM up t JOIN ") + system +
           QStringLiteral(" s ON s.Sys_ID = t.Cur WHERE t.Type = 0");
}

// FROM ... of an entry: the session (a file's), then source, then the path of System row system.
QString From(Engine engine, const QString& source, const QString& system)
{
    // On a file, the session table is cross joined so q.User and q.Reason are in scope, and the
    // path subquery is joined ON 1. The server calls quillon_system_path, which ServerObjects
    // creates in its first step; LATERAL lets it see the source row.
    if (engine == Engine::File)
        return QStringLiteral(" FROM Quillon_Session q CROSS JOIN ") + source +
               QStringLiteral(" LEFT JOIN (") + SystemPath(engine, system) +
               QStringLiteral(") p ON 1");
    return QStringLiteral(" FROM ") + source +
           QStringLiteral(" LEFT JOIN LATERAL quillon_system_path(") + system +
           QStringLiteral(") p ON true");
}

// A single INSERT ... SELECT writes one log row per field whose Changed is true, tagged with time,
// user, top system, version, kind, id and name. Item_Path is the system path plus the table's
// tail, when it has one.
QString Entries(Engine engine, const Logged& t, Op op)
{
    const QString row = op == Op::Delete ? QStringLiteral("OLD") : QStringLiteral("NEW");
    return LogColumns + QStringLiteral("SELECT ") + Now(engine) + QStringLiteral(", ") +
           User(engine) + QStringLiteral(", p.Top_ID, p.Name, p.Version, ") + WithRow(t.kind, row) +
           QStringLiteral(", ") + WithRow(t.id, row) + QStringLiteral(", ") + WithRow(t.name, row) +
           QStringLiteral(", coalesce(p.Path, '')") +
           (t.tail.isEmpty() ? QString()
                             : QStringLiteral(" || coalesce(") + WithRow(t.tail, row) +
                                   QStringLiteral(", '')")) +
           QStringLiteral(", f.Field, f.Old, f.New, coalesce(f.Reason, ") + SessionReason(engine) +
           u')' +
           From(engine, u'(' + FieldRows(engine, t, op) + QStringLiteral(") f"),
                u'(' + WithRow(t.system, row) + u')') +
           QStringLiteral(" WHERE f.Changed");
}

// Reopens the hazard whose figures the change moved, when it was closed or controlled.
QString Reopening(Engine engine, const Logged& t, Op op)
{
    // Tables with no hazard expression give an empty string, and every caller skips it.
    if (t.hazard.isEmpty())
        return {};
    const QString row = op == Op::Delete ? QStringLiteral("OLD") : QStringLiteral("NEW");
    QString sql = QStringLiteral("UPDATE Hazard_Log SET Status = 'Open', Status_Reason = ") +
                  Quote(Reopen) + QStringLiteral(" WHERE Haz_ID = (") + WithRow(t.hazard, row) +
                  QStringLiteral(") AND Status IN ('Closed', 'Controlled')");
    // With figure columns listed, an update reopens the hazard only if at least one of them moved.
    // For example, figures {A, B} add "AND (OLD.A IS NOT NEW.A OR OLD.B IS NOT NEW.B)" on a file.
    // Inserts, deletes and tables without figures reopen on any change.
    if (op == Op::Update && !t.figures.isEmpty())
    {
        QStringList moved;
        for (const QString& column : t.figures)
            moved << QStringLiteral("OLD.") + column + Differs(engine) + QStringLiteral("NEW.") +
                         column;
        sql += QStringLiteral(" AND (") + moved.join(QStringLiteral(" OR ")) + u')';
    }
    return sql;
}

// The status rules over {F} (the stored status), {T} (the new one), {H} (the hazard), {P} (the
// party), {R} (the reason) and {V} (whether the session is a reviewer's).
struct Rule
{
    QString refused; // true when the rule refuses
    // The text raised when the rule refuses.
    QString message;
};

// True only for text with a non-blank character; NULL and whitespace fail.
const QString NonEmpty = QStringLiteral("coalesce(trim(%1), '') <> ''");

// The list's order numbers the file's Status_Rule_n triggers and RuleCheck's first column. The
// first rule fixes the allowed moves: Open to Closed is refused, while Controlled to Closed passes
// it but must still meet the reviewer and verified-measure rules. The Transferred and Obsolete
// rules apply only when the status actually changes.
const QList<Rule>& Rules()
{
    static const QList<Rule> rules = {
        {QStringLiteral("NOT ({T} IN ('Open', 'Controlled', 'Closed', 'Transferred', 'Obsolete') "
                        "AND ({F} = {T} OR ({F} = 'Open' AND {T} = 'Controlled') OR ({F} = "
                        "'Controlled' AND {T} = 'Closed') OR {T} IN ('Transferred', 'Obsolete') OR "
                        "({F} IN ('Closed', 'Controlled') AND {T} = 'Open')))"),
         QStringLiteral("This change of status is not allowed: a hazard goes from Open to "
                        "Controlled to Closed, from any status to Transferred or Obsolete, and "
                        "from Closed or Controlled back to Open.")},
        {QStringLiteral("{F} = 'Open' AND {T} = 'Controlled' AND NOT ((SELECT count(*) FROM "
                        "Hazard_Measure WHERE Haz_ID = {H}) > 0 AND NOT EXISTS (SELECT 1 FROM "
                        "Hazard_Measure WHERE Haz_ID = {H} AND coalesce(Measure_Status, '') NOT IN "
                        "('Implemented', 'Verified')))"),
         QStringLiteral("A hazard becomes Controlled only when it has at least one measure and "
                        "every measure is at least Implemented.")},
        {QStringLiteral("{F} = 'Controlled' AND {T} = 'Closed' AND NOT {V}"),
         QStringLiteral("Only a reviewer may close a hazard.")},
        {QStringLiteral("{F} = 'Controlled' AND {T} = 'Closed' AND NOT ((SELECT count(*) FROM "
                        "Hazard_Measure WHERE Haz_ID = {H}) > 0 AND NOT EXISTS (SELECT 1 FROM "
                        "Hazard_Measure WHERE Haz_ID = {H} AND (coalesce(Measure_Status, '') <> "
                        "'Verified' OR coalesce(trim(Measure_Evidence), '') = '')))"),
         QStringLiteral("A hazard is closed only when every measure is Verified with an evidence "
                        "reference.")},
        {QStringLiteral("{T} = 'Transferred' AND {F} <> {T} AND NOT (") + NonEmpty.arg("{P}") +
             QStringLiteral(" AND ") + NonEmpty.arg("{R}") + u')',
         QStringLiteral("A hazard is transferred only to a named party, with a reason.")},
        {QStringLiteral("{T} = 'Obsolete' AND {F} <> {T} AND NOT {V}"),
         QStringLiteral("Only a reviewer may make a hazard Obsolete.")},
        {QStringLiteral("{T} = 'Obsolete' AND {F} <> {T} AND NOT ") + NonEmpty.arg("{R}"),
         QStringLiteral("A hazard is made Obsolete only with a reason.")},
        {QStringLiteral("{F} IN ('Closed', 'Controlled') AND {T} = 'Open' AND NOT ") +
             NonEmpty.arg("{R}"),
         QStringLiteral("A closed or controlled hazard is reopened only with a reason.")},
    };
    return rules;
}

QString Reviewer(Engine engine)
{
    // On a data folder the analyst is the reviewer too; on a server a reviewer is a role that
    // may read the model but not add to it.
    return engine == Engine::File
               ? QStringLiteral("(1 = 1)")
               : QStringLiteral("(NOT has_table_privilege(session_user, 'hazard', 'INSERT'))");
}

// Writes a rule's condition, each {X} through put.
void Fill(const QString& text, const std::function<void(const QString& sql)>& sql,
          const std::function<void(QChar token)>& put)
{
    // Every token is exactly three characters, "{X}", so only the letter after "{" is read and the
    // scan resumes three places on. For example, "{F} = {T}" gives sql(""), put F, sql(" = "), put
    // T, sql("").
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'{'); at >= 0; at = text.indexOf(u'{', from))
    {
        sql(text.mid(from, at - from));
        put(text[at + 1]);
        from = at + 3;
    }
    sql(text.mid(from));
}

// The caller supplies the SQL for the stored status; T, H, P and R are read from the NEW row. Any
// other letter, V in the rules shown, becomes the reviewer test.
QString RuleSql(Engine engine, const Rule& rule, const QString& from)
{
    QString out;
    Fill(
        rule.refused, [&out](const QString& s) { out += s; },
        [&](QChar token)
        {
            switch (token.unicode())
            {
            case 'F':
                out += from;
                break;
            case 'T':
                out += QStringLiteral("NEW.Status");
                break;
            case 'H':
                out += QStringLiteral("NEW.Haz_ID");
                break;
            case 'P':
                out += QStringLiteral("NEW.Party");
                break;
            case 'R':
                out += QStringLiteral("NEW.Status_Reason");
                break;
            default:
                out += Reviewer(engine);
                break;
            }
        });
    return out;
}

// Raised by the file's log triggers and the server's quillon_log_kept.
const QString Kept =
    QStringLiteral("The change log is kept as written: its entries cannot be changed or removed.");
// Raised by quillon_check_silence.
const QString Unlogged = QStringLiteral(
    "Changes of the model are written to the change log: only a bulk operation that has its "
    "own entry may leave its rows without entries.");
const QString GoesWithHazard =
    QStringLiteral("A hazard's status and measures are removed only with the hazard.");

// An item of a bulk operation, by kind: its name, its System row and the tail of its path, over
// the item's identifier {I}.
struct ItemSql
{
    QString name, system, tail;
};

// A statement-level trigger that runs only while quillon.bulk is 'on'. It hands each bulk
// statement to quillon_check_silence, which ServerObjects creates in its first step.
QString SilenceTrigger(const QString& table)
{
    return QStringLiteral(
               "CREATE OR REPLACE TRIGGER quillon_silence AFTER INSERT OR UPDATE OR DELETE ON "
               "%1 FOR EACH STATEMENT WHEN (current_setting('quillon.bulk', true) = "
               "'on') EXECUTE FUNCTION quillon_check_silence()")
        .arg(table.toLower());
}

// A hazard is named and placed through the hazard templates. An event goes through its hazard's
// subselect, with a tail of hazard name then event name. Any other kind is taken as a System row:
// the id is its own system, and the tail is empty.
ItemSql ItemOf(const QString& kind, const QString& id)
{
    if (kind == QLatin1String("hazard"))
        return {HazardName.arg(id), HazardSystem.arg(id),
                QStringLiteral("' / ' || ") + HazardName.arg(id)};
    if (kind == QLatin1String("event"))
    {
        const QString hazard =
            QStringLiteral("(SELECT Haz_ID FROM Event WHERE Event_ID = %1)").arg(id);
        const QString event =
            QStringLiteral("(SELECT Event_Name FROM Event WHERE Event_ID = %1)").arg(id);
        return {event, HazardSystem.arg(hazard),
                QStringLiteral("' / ' || ") + HazardName.arg(hazard) +
                    QStringLiteral(" || ' / ' || ") + event};
    }
    return {QStringLiteral("(SELECT Sys_Name FROM System WHERE Sys_ID = %1)").arg(id), id,
            QStringLiteral("''")};
}
} // namespace

// Change_Log plus every table that the file logs.
QStringList CChangeLogSql::WatchedTables()
{
    QStringList tables{QStringLiteral("Change_Log")};
    for (const Logged& t : LoggedTables(Engine::File))
        tables << t.table;
    return tables;
}

QStringList CChangeLogSql::Tables()
{
    // Each statement uses IF NOT EXISTS, so running the list again on an existing store changes
    // nothing.
    return {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Change_Log (Log_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "Log_At "
            "VARCHAR(40), Log_User VARCHAR(199), Top_ID INTEGER, Log_System VARCHAR(199), "
            "Log_Version INTEGER, Item_Kind VARCHAR(40), Item_ID INTEGER, Item_Name VARCHAR(199), "
            "Item_Path TEXT, Log_Field VARCHAR(80), Old_Value TEXT, New_Value TEXT, Log_Reason "
            "TEXT, Log_Xact VARCHAR(40))"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS Change_Log_System ON Change_Log (Log_System, Log_Version)"),
        // A server's bulk operations name their transaction (see ServerObjects).
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS Change_Log_Xact ON Change_Log (Log_Xact) WHERE Log_Xact IS "
            "NOT NULL"),
        // No row: Open, without an owner. Closed_* keep the last closing.
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Hazard_Log (Haz_ID INTEGER PRIMARY KEY, Status "
            "VARCHAR(20), Owner "
            "VARCHAR(199), Party VARCHAR(199), Status_Reason TEXT, Closed_By VARCHAR(199), "
            "Closed_At VARCHAR(40), Closed_Version INTEGER, Closed_TCR DOUBLE, Closed_Share "
            "DOUBLE, Closed_Verdict VARCHAR(199))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Hazard_Measure (Measure_ID INTEGER PRIMARY KEY "
            "AUTOINCREMENT, Haz_ID "
            "INTEGER, Measure_Number INTEGER, Measure_Text TEXT, Measure_Owner VARCHAR(199), "
            "Measure_Status VARCHAR(20), Measure_Evidence TEXT)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS Hazard_Measure_Haz_ID ON Hazard_Measure (Haz_ID)"),
    };
}

// These triggers are kept in the file itself rather than as temporary triggers, so they abort any
// update or delete of a log entry from any connection.
QStringList CChangeLogSql::FileObjects()
{
    QStringList out;
    for (const char* op : {"UPDATE", "DELETE"})
        out << QStringLiteral(
                   "CREATE TRIGGER IF NOT EXISTS Change_Log_Kept_%1 BEFORE %1 ON Change_Log BEGIN "
                   "SELECT RAISE(ABORT, %2); END")
                   .arg(QLatin1String(op), Quote(Kept));
    return out;
}

// Only FirstStep creates the path function, the silence check, the bulk entry function, the status
// check and the log guards. Every step, including the first, adds the logging function and
// triggers and the silence trigger for the tables whose step matches it.
QStringList CChangeLogSql::ServerObjects(int step)
{
    const Engine e = Engine::Server;
    QStringList out;
    if (step == FirstStep)
        out << QStringLiteral("CREATE OR REPLACE FUNCTION quillon_system_path(sys integer) "
                              "RETURNS TABLE (top_id integer, name text, version integer, path "
                              "text) LANGUAGE sql STABLE SET search_path FROM CURRENT AS $f$ ") +
                   SystemPath(e, QStringLiteral("sys")) + QStringLiteral(" $f$");
    for (const Logged& t : LoggedTables(e))
    {
        if (t.step != step)
            continue;
        const QString name = t.table.toLower();
        // One function per table branches on TG_OP and appends the reopening after the entry when
        // the table has a hazard. As an AFTER row trigger, its NULL result is ignored.
        QString body =
            QStringLiteral("BEGIN IF TG_OP = 'INSERT' THEN ") + Entries(e, t, Op::Insert) + u';';
        if (!t.hazard.isEmpty())
            body += Reopening(e, t, Op::Insert) + u';';
        body += QStringLiteral(" ELSIF TG_OP = 'UPDATE' THEN ") + Entries(e, t, Op::Update) + u';';
        if (!t.hazard.isEmpty())
            body += Reopening(e, t, Op::Update) + u';';
        body += QStringLiteral(" ELSE ") + Entries(e, t, Op::Delete) + u';';
        if (!t.hazard.isEmpty())
            body += Reopening(e, t, Op::Delete) + u';';
        body += QStringLiteral(" END IF; RETURN NULL; END");
        out << QStringLiteral(
                   "CREATE OR REPLACE FUNCTION quillon_log_%1() RETURNS trigger LANGUAGE plpgsql "
                   "SECURITY DEFINER SET search_path FROM CURRENT AS $f$ ")
                       .arg(name) +
                   body + QStringLiteral(" $f$");
        // current_setting with true returns NULL when the setting is unset, and NULL counts as
        // distinct from 'on', so rows are logged unless a bulk operation turned logging off.
        out << QStringLiteral(
                   "CREATE OR REPLACE TRIGGER quillon_log AFTER INSERT OR UPDATE OR DELETE ON %1 "
                   "FOR EACH ROW WHEN (current_setting('quillon.bulk', true) IS "
                   "DISTINCT FROM 'on') EXECUTE FUNCTION quillon_log_%1()")
                   .arg(name);
    }
    // Rows go unlogged only in a transaction whose bulk operation has its entry, or for the
    // tables' owner (a migration copies rows and log as they are): a role that only sets the
    // setting is refused.
    if (step != FirstStep)
    {
        for (const Logged& t : LoggedTables(e))
            if (t.step == step)
                out << SilenceTrigger(t.table);
        return out;
    }
    // Refuses a silenced statement unless this transaction already has a Change_Log entry carrying
    // its transaction id, or the session user is a member of the role that owns change_log.
    out << QStringLiteral(
               "CREATE OR REPLACE FUNCTION quillon_check_silence() RETURNS trigger LANGUAGE "
               "plpgsql SECURITY "
               "DEFINER SET search_path FROM CURRENT AS $f$ BEGIN IF NOT EXISTS (SELECT 1 FROM "
               "change_log WHERE log_xact = CAST(pg_current_xact_id() AS TEXT)) AND NOT "
               "pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = "
               "'change_log'::regclass), 'MEMBER') THEN RAISE EXCEPTION USING MESSAGE = ") +
               Quote(Unlogged) +
               QStringLiteral(", ERRCODE = '42501'; END IF; RETURN NULL; END $f$");
    for (const Logged& t : LoggedTables(e))
        if (t.step == step)
            out << SilenceTrigger(t.table);
    // One entry for a bulk operation, and none for its rows.
    const ItemSql system = ItemOf(QStringLiteral("system"), QStringLiteral("item"));
    const ItemSql hazard = ItemOf(QStringLiteral("hazard"), QStringLiteral("item"));
    const ItemSql event = ItemOf(QStringLiteral("event"), QStringLiteral("item"));
    // Chooses by the kind parameter; any kind other than hazard or event falls to the system form.
    const auto pick = [](const QString& a, const QString& b, const QString& c)
    {
        return QStringLiteral("CASE kind WHEN 'hazard' THEN %2 WHEN 'event' THEN %3 ELSE %1 END")
            .arg(a, b, c);
    };
    // The bulk entry also stores its transaction id, which is what quillon_check_silence looks
    // for.
    QString operationColumns = LogColumns;
    operationColumns.replace(QStringLiteral("Log_Reason)"),
                             QStringLiteral("Log_Reason, Log_Xact)"));
    // Writes the entry, then sets quillon.bulk local to the transaction, so row logging stays off
    // only until that transaction ends.
    out << QStringLiteral(
               "CREATE OR REPLACE FUNCTION quillon_log_operation(kind text, item integer, what "
               "text, old_value text, new_value text) RETURNS integer LANGUAGE plpgsql "
               "SECURITY DEFINER SET search_path FROM CURRENT AS $f$ BEGIN ") +
               operationColumns + QStringLiteral("SELECT ") + Now(e) + QStringLiteral(", ") +
               User(e) + QStringLiteral(", p.Top_ID, p.Name, p.Version, kind, item, ") +
               pick(system.name, hazard.name, event.name) +
               QStringLiteral(", coalesce(p.Path, '') || coalesce(") +
               pick(system.tail, hazard.tail, event.tail) +
               QStringLiteral(", ''), what, old_value, new_value, ") + SessionReason(e) +
               QStringLiteral(", CAST(pg_current_xact_id() AS TEXT)") +
               From(e, QStringLiteral("(SELECT 1) o"),
                    u'(' + pick(system.system, hazard.system, event.system) + u')') +
               QStringLiteral(
                   "; PERFORM set_config('quillon.bulk', 'on', true); RETURN 0; END $f$");
    // The status rules, for every client.
    QString check =
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION quillon_check_status() RETURNS trigger LANGUAGE plpgsql "
            "SECURITY "
            "DEFINER SET search_path FROM CURRENT AS $f$ DECLARE old_status text := 'Open'; BEGIN "
            "IF TG_OP = 'DELETE' THEN IF EXISTS (SELECT 1 FROM hazard WHERE haz_id = OLD.haz_id) "
            "THEN RAISE EXCEPTION USING MESSAGE = ") +
        Quote(GoesWithHazard) +
        QStringLiteral(", ERRCODE = 'P0001'; END IF; RETURN OLD; END IF; IF TG_OP = 'UPDATE' "
                       "THEN old_status := coalesce(OLD.status, 'Open'); ELSIF (SELECT xmin FROM "
                       "hazard WHERE haz_id = NEW.haz_id) = pg_current_xact_id()::xid THEN "
                       "RETURN NEW; END IF; ");
    for (const Rule& rule : Rules())
        check += QStringLiteral("IF ") + RuleSql(e, rule, QStringLiteral("old_status")) +
                 QStringLiteral(" THEN RAISE EXCEPTION USING MESSAGE = ") + Quote(rule.message) +
                 QStringLiteral(", ERRCODE = 'P0001'; END IF; ");
    // Only a move into Closed stamps who closed the hazard and when; saving an already closed row
    // keeps the earlier stamp.
    check += QStringLiteral("IF NEW.status = 'Closed' AND old_status <> 'Closed' THEN "
                            "NEW.closed_by := session_user; "
                            "NEW.closed_at := ") +
             Now(e) + QStringLiteral("; END IF; RETURN NEW; END $f$");
    out << check;
    out << QStringLiteral(
        "CREATE OR REPLACE TRIGGER quillon_check_status BEFORE INSERT OR UPDATE OR DELETE "
        "ON hazard_log FOR EACH ROW EXECUTE FUNCTION quillon_check_status()");
    // Always raises, and serves both the row triggers and the TRUNCATE trigger below.
    out << QStringLiteral(
               "CREATE OR REPLACE FUNCTION quillon_log_kept() RETURNS trigger LANGUAGE plpgsql AS "
               "$f$ BEGIN RAISE EXCEPTION USING MESSAGE = ") +
               Quote(Kept) + QStringLiteral(", ERRCODE = '42501'; END $f$");
    out << QStringLiteral(
        "CREATE OR REPLACE TRIGGER quillon_log_kept BEFORE UPDATE OR DELETE ON change_log "
        "FOR EACH ROW EXECUTE FUNCTION quillon_log_kept()");
    out << QStringLiteral(
        "CREATE OR REPLACE TRIGGER quillon_log_kept_all BEFORE TRUNCATE ON change_log FOR "
        "EACH STATEMENT EXECUTE FUNCTION quillon_log_kept()");
    return out;
}

namespace
{
// What tells a file's triggers that rows are logged: not in a bulk operation.
const QString FileLive = QStringLiteral("(SELECT Bulk FROM temp.Quillon_Session) = 0");
} // namespace

// Empties and refills the temporary session table, so it holds exactly one row with the user, no
// reason and Bulk 0. FileBulkEnd then adds the log and insert-rule triggers. The update-rule
// triggers and the delete guard follow; FileBulkStart never drops them, so they also hold during
// bulk writes.
QStringList CChangeLogSql::FileSession(const QString& user)
{
    const Engine e = Engine::File;
    QStringList out = {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Quillon_Session (User TEXT, Reason TEXT, "
                       "Bulk INTEGER)"),
        QStringLiteral("DELETE FROM temp.Quillon_Session"),
        QStringLiteral("INSERT INTO temp.Quillon_Session (User, Reason, Bulk) VALUES (%1, NULL, 0)")
            .arg(Quote(user)),
    };
    out << FileBulkEnd();
    // The status rules on changes: each its own trigger, as a file's RAISE takes only a written
    // message.
    int n = 0;
    // A missing stored status is judged as Open.
    for (const Rule& rule : Rules())
        out << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS Status_Rule_%1_Update BEFORE "
                              "UPDATE ON main.Hazard_Log WHEN ")
                       .arg(++n) +
                   RuleSql(e, rule, QStringLiteral("coalesce(OLD.Status, 'Open')")) +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, ") + Quote(rule.message) +
                   QStringLiteral("); END");
    out << QStringLiteral(
               "CREATE TEMP TRIGGER IF NOT EXISTS Status_Goes_With_Hazard BEFORE DELETE "
               "ON main.Hazard_Log WHEN EXISTS (SELECT 1 FROM main.Hazard WHERE Haz_ID = "
               "OLD.Haz_ID) BEGIN SELECT RAISE(ABORT, ") +
               Quote(GoesWithHazard) + QStringLiteral("); END");
    return out;
}

// Drops the log triggers and the insert-rule triggers, so bulk rows are neither logged nor judged.
// The loop count follows Rules(), matching the numbering in FileBulkEnd.
QStringList CChangeLogSql::FileBulkStart()
{
    QStringList out;
    for (const Logged& t : LoggedTables(Engine::File))
        for (const char* word : {"INSERT", "UPDATE", "DELETE"})
            out << QStringLiteral("DROP TRIGGER IF EXISTS temp.Log_%1_%2")
                       .arg(t.table, QLatin1String(word));
    for (int n = 1; n <= int(Rules().size()); ++n)
        out << QStringLiteral("DROP TRIGGER IF EXISTS temp.Status_Rule_%1_Insert").arg(n);
    return out;
}

// IF NOT EXISTS makes this harmless when the triggers are already there. Every trigger is also
// gated on FileLive, so Silence's Bulk = 1 stops them without dropping anything.
QStringList CChangeLogSql::FileBulkEnd()
{
    const Engine e = Engine::File;
    QStringList out;
    for (const Logged& t : LoggedTables(e))
        for (const auto& [op, word] :
             {std::pair{Op::Insert, "INSERT"}, std::pair{Op::Update, "UPDATE"},
              std::pair{Op::Delete, "DELETE"}})
        {
            QString body = Entries(e, t, op) + u';';
            const QString reopen = Reopening(e, t, op);
            if (!reopen.isEmpty())
                body += u' ' + reopen + u';';
            out << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS Log_%1_%2 AFTER %2 ON main.%1")
                           .arg(t.table, QLatin1String(word)) +
                       QStringLiteral(" WHEN ") + FileLive + QStringLiteral(" BEGIN ") + body +
                       QStringLiteral(" END");
        }
    int n = 0;
    for (const Rule& rule : Rules())
        out << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS Status_Rule_%1_Insert BEFORE "
                              "INSERT ON main.Hazard_Log WHEN ")
                       .arg(++n) +
                   u'(' + FileLive + QStringLiteral(") AND ") +
                   RuleSql(e, rule, QStringLiteral("'Open'")) +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, ") + Quote(rule.message) +
                   QStringLiteral("); END");
    return out;
}

// The file stores the reason in its session row. The server sets quillon.reason for the whole
// session (false) rather than the transaction, so it lasts until EndOfWrite clears it.
CSqlStatement CChangeLogSql::SetReason(Engine engine, const QString& reason)
{
    if (engine == Engine::File)
        return CSqlStatement("UPDATE temp.Quillon_Session SET Reason = ")
            .Text(reason)
            .Sql(" WHERE 1 = 1");
    return CSqlStatement("SELECT 0, set_config('quillon.reason', ").Text(reason).Sql(", false)");
}

// The file clears both the bulk flag and the reason. The server clears only the reason, because
// quillon.bulk was set local to the transaction and ends with it.
QStringList CChangeLogSql::EndOfWrite(Engine engine)
{
    if (engine == Engine::File)
        return {QStringLiteral("UPDATE temp.Quillon_Session SET Bulk = 0, Reason = NULL")};
    return {QStringLiteral("SELECT 0, set_config('quillon.reason', '', false)")};
}

// The server makes one call to quillon_log_operation, which also silences row logging. The file
// builds the entry insert itself and follows it with Silence, so the entry is written before the
// rows go quiet.
QList<CSqlStatement> CChangeLogSql::Operation(Engine engine, const QString& kind, qint64 id,
                                              const QString& what, const QString& oldValue,
                                              const QString& newValue)
{
    // A null QString becomes SQL NULL, while an empty one is written as empty text.
    const auto text = [](CSqlStatement& s, const QString& value) -> CSqlStatement&
    { return value.isNull() ? s.Sql("NULL") : s.Text(value); };
    if (engine == Engine::Server)
    {
        CSqlStatement s("SELECT 0, quillon_log_operation(");
        s.Text(kind).Sql(", ").Int(id).Sql(", ").Text(what).Sql(", ");
        text(s, oldValue).Sql(", ");
        text(s, newValue).Sql(")");
        return {s};
    }
    const ItemSql item = ItemOf(kind, QString::number(id));
    CSqlStatement s(LogColumns + QStringLiteral("SELECT ") + Now(engine) + QStringLiteral(", ") +
                    User(engine) + QStringLiteral(", p.Top_ID, p.Name, p.Version, "));
    s.Text(kind).Sql(", ").Int(id).Sql(QStringLiteral(", ") + item.name +
                                       QStringLiteral(", coalesce(p.Path, '') || coalesce(") +
                                       item.tail + QStringLiteral(", ''), "));
    s.Text(what).Sql(", ");
    text(s, oldValue).Sql(", ");
    text(s, newValue)
        .Sql(QStringLiteral(", ") + SessionReason(engine) +
             From(engine, QStringLiteral("(SELECT 1) o"), u'(' + item.system + u')'));
    return {s, Silence(engine)};
}

CSqlStatement CChangeLogSql::Silence(Engine engine)
{
    if (engine == Engine::File)
        return CSqlStatement("UPDATE temp.Quillon_Session SET Bulk = 1");
    return CSqlStatement("SELECT 0, set_config('quillon.bulk', 'on', true)");
}

const QStringList& CChangeLogSql::Statuses()
{
    return CHazardStatus::Statuses();
}

const QStringList& CChangeLogSql::MeasureStatuses()
{
    return CHazardStatus::MeasureStatuses();
}

// One SELECT per rule, joined by UNION ALL. Each returns its rule's index and message only when
// the rule refuses, so an empty result means the change is allowed. For example, Open to Closed on
// hazard 7 returns row 0 with the first message. The stored status comes from Hazard_Log, or Open
// when there is no row.
CSqlStatement CChangeLogSql::RuleCheck(Engine engine, qint64 hazId, const QString& to,
                                       const QString& party, const QString& reason)
{
    CSqlStatement s;
    int n = 0;
    for (const Rule& rule : Rules())
    {
        if (n > 0)
            s.Sql(" UNION ALL ");
        s.Sql(QStringLiteral("SELECT %1, %2 WHERE ").arg(n++).arg(Quote(rule.message)));
        Fill(
            rule.refused, [&s](const QString& sql) { s.Sql(sql); },
            [&](QChar token)
            {
                switch (token.unicode())
                {
                case 'F':
                    s.Sql("coalesce((SELECT Status FROM Hazard_Log WHERE Haz_ID = ")
                        .Int(hazId)
                        .Sql("), 'Open')");
                    break;
                case 'T':
                    s.Sql("CAST(").Text(to).Sql(" AS TEXT)");
                    break;
                case 'H':
                    s.Int(hazId);
                    break;
                case 'P':
                    s.Sql("CAST(").Text(party).Sql(" AS TEXT)");
                    break;
                case 'R':
                    s.Sql("CAST(").Text(reason).Sql(" AS TEXT)");
                    break;
                default:
                    s.Sql(Reviewer(engine));
                    break;
                }
            });
    }
    return s;
}

// The reason that Reopening writes, so callers can recognise automatic reopenings.
QString CChangeLogSql::ReopenReason()
{
    return Reopen;
}
