/*
 * Builds, for one engine, the description of every table whose rows the change log follows. Each
 * description is a set of SQL fragments over a row R: the item's kind, identifier and name, the
 * System row its path goes through, the rest of the path, the logged fields, and the hazard whose
 * figures a change moves. Columns turns pairs of column and log name into fields, and ValueOfItem
 * builds the description of a row that belongs to either a hazard or an event tree node. All
 * returns the whole list, assembled from Quote and NumberText, which give the literal and number
 * texts the fragments embed.
 */
#include "model_store/ChangeLogTables.h"

#include <utility>
#include <vector>

namespace
{
using Engine = CChangeLogEngine;
using Field = CChangeLogTables::Field;
using Logged = CChangeLogTables::Logged;

// The logged columns of a table, each under its exchange format's name. (Their kinds are known
// here: the ladder, which the table layouts come from, is built from these statements.)
QList<Field> Columns(Engine engine, const std::vector<std::pair<const char*, const char*>>& names)
{
    // The columns whose text comes from NumberText rather than a plain text cast. The match is by
    // column name alone, so a column with one of these names gets the number form in any table
    // passed in, such as Sys_TIR in System or Node_Rate in FT_Node.
    static const QStringList numbers = {
        QStringLiteral("Sys_TIR"),          QStringLiteral("Haz_Duration"),
        QStringLiteral("Haz_ExposureTime"), QStringLiteral("Haz_Rate"),
        QStringLiteral("Tolerable_HR"),     QStringLiteral("Event_YesProbability"),
        QStringLiteral("Accident_Number"),  QStringLiteral("Fatility"),
        QStringLiteral("Node_Probability"), QStringLiteral("Node_Rate"),
        QStringLiteral("Node_Exposure")};
    QList<Field> fields;
    // Each pair is (column, log name). For example, {"Sys_Name", "name"} gives the name 'name',
    // the value CAST(R.Sys_Name AS TEXT) and the raw R.Sys_Name; {"Sys_TIR", "aspl"} gives the
    // value NumberText(engine, "R.Sys_TIR") with the same kind of raw.
    for (const auto& [column, name] : names)
    {
        const QString c = QStringLiteral("R.") + QLatin1String(column);
        const QString text = numbers.contains(QLatin1String(column))
                                 ? CChangeLogTables::NumberText(engine, c)
                                 : QStringLiteral("CAST(") + c + QStringLiteral(" AS TEXT)");
        // The reason is left empty, so the field takes the session's reason, and initial keeps its
        // default of a NULL text.
        fields.append({CChangeLogTables::Quote(QLatin1String(name)), text, c, {}});
    }
    return fields;
}

// A row that is a value of a hazard (where ofHazard holds: its Item_ID is the Haz_ID) or else
// of an event tree node (its Event_ID): a distribution, a link to a fault tree. Its change moves
// the figures of that hazard.
Logged ValueOfItem(const QString& table, const QString& ofHazard, const Field& field, int step)
{
    // The item is the hazard itself when ofHazard holds for the row; otherwise R.Item_ID is an
    // Event_ID, and the hazard, name and path are looked up through that Event row. For an
    // Uncertainty row, Unc_Field 'rate' or 'duration' means a hazard, and any other value means an
    // event.
    const QString& hazardName = CChangeLogTables::HazardName;
    const QString hazard = QStringLiteral("CASE WHEN ") + ofHazard +
                           QStringLiteral(" THEN R.Item_ID ELSE (SELECT Haz_ID FROM Event WHERE "
                                          "Event_ID = R.Item_ID) END");
    // fieldsOnly is true: an added or removed row is logged as a change of its one field, not as a
    // new item. figures is empty while hazard is set, so any change of the row moves the hazard's
    // figures. For an event row the tail reads " / <hazard name> / <event name>"; for a hazard's
    // own row it is " / <hazard name>".
    return {
        table,
        QStringLiteral("CASE WHEN ") + ofHazard + QStringLiteral(" THEN 'hazard' ELSE 'event' END"),
        QStringLiteral("R.Item_ID"),
        QStringLiteral("CASE WHEN ") + ofHazard + QStringLiteral(" THEN ") +
            hazardName.arg(QStringLiteral("R.Item_ID")) +
            QStringLiteral(" ELSE (SELECT Event_Name FROM Event WHERE Event_ID = R.Item_ID) END"),
        CChangeLogTables::HazardSystem.arg(hazard),
        QStringLiteral("' / ' || ") + hazardName.arg(hazard) + QStringLiteral(" || CASE WHEN ") +
            ofHazard +
            QStringLiteral(" THEN '' ELSE ' / ' || (SELECT Event_Name FROM Event WHERE "
                           "Event_ID = R.Item_ID) END"),
        true,
        {field},
        hazard,
        {},
        step};
}
} // namespace

// Doubles each single quote and wraps the result in single quotes. For example, it's becomes
// 'it''s', and an empty text becomes ''.
QString CChangeLogTables::Quote(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// A server gets a plain text cast. SQLite gets printf with %.15g, so 2.0 is logged as "2" rather
// than "2.0", and 0.1 as "0.1". A NULL stays NULL instead of being formatted.
QString CChangeLogTables::NumberText(Engine engine, const QString& x)
{
    if (engine == Engine::Server)
        return QStringLiteral("CAST(") + x + QStringLiteral(" AS TEXT)");
    // Shortest readable form without SQLite's forced ".0".
    return QStringLiteral("CASE WHEN ") + x +
           QStringLiteral(" IS NULL THEN NULL ELSE printf('%.15g', ") + x + QStringLiteral(") END");
}

QList<Logged> CChangeLogTables::All(Engine engine)
{
    // Distribution rows for a hazard's rate or duration belong to the hazard; every other
    // Unc_Field value makes the row a value of an event node.
    const QString distributionOfHazard = QStringLiteral("R.Unc_Field IN ('rate', 'duration')");
    const QString p1 = NumberText(engine, QStringLiteral("R.Unc_Param1"));
    const QString p2 = NumberText(engine, QStringLiteral("R.Unc_Param2"));
    const QString p3 = NumberText(engine, QStringLiteral("R.Unc_Param3"));
    // The distribution's name and three parameters, separated by single spaces, with a NULL
    // parameter written as empty: a distribution with P3 NULL gives "<name> <p1> <p2> " with a
    // trailing space. The same text is both value and raw, so the log compares it as shown.
    const QString distribution = QStringLiteral("R.Unc_Distribution || ' ' || coalesce(") + p1 +
                                 QStringLiteral(", '') || ' ' || coalesce(") + p2 +
                                 QStringLiteral(", '') || ' ' || coalesce(") + p3 +
                                 QStringLiteral(", '')");
    const QString measure = QStringLiteral("' / measure ' || CAST(R.Measure_Number AS TEXT)");
    // System: kind from Type (0 system, 1 subsystem, anything else function), and a row is its own
    // System row with an empty tail. Hazard and Event: only the listed figures columns move the
    // hazard's figures, so a note's edit does not. Hazard_Log: logged as fields of its hazard; the
    // status carries the row's Status_Reason, with an empty one turned into NULL, and starts from
    // 'Open' on a first row. Hazard_Measure, Fault_Tree and FT_Node name no hazard. The entries
    // with step 5 are made by that schema step, the others by step 4.
    return {
        {QStringLiteral("System"),
         QStringLiteral(
             "CASE R.Type WHEN 0 THEN 'system' WHEN 1 THEN 'subsystem' ELSE 'function' END"),
         QStringLiteral("R.Sys_ID"),
         QStringLiteral("R.Sys_Name"),
         QStringLiteral("R.Sys_ID"),
         {},
         false,
         Columns(engine, {{"Sys_Name", "name"},
                          {"Sys_Title", "title"},
                          {"Sys_Analyst", "analyst"},
                          {"Sys_Approvedby", "approvedBy"},
                          {"Sys_TIR", "aspl"},
                          {"Sys_Units", "units"},
                          {"Sys_FatalityUnits", "costUnits"},
                          {"Sys_FunctionDesc", "description"},
                          {"Sys_Notes", "notes"},
                          {"Sys_RefDoc", "referenceDocuments"},
                          {"Sys_Date", "date"},
                          {"Parent_ID", "parent"},
                          {"Type", "type"},
                          {"Version", "version"},
                          {"DeleteFlag", "deleted"},
                          {"ProbFromDatabase", "probFromDatabase"}}),
         {},
         {}},
        {QStringLiteral("Hazard"),
         QStringLiteral("'hazard'"),
         QStringLiteral("R.Haz_ID"),
         QStringLiteral("R.Haz_Name"),
         QStringLiteral("R.System_ID"),
         QStringLiteral("' / ' || R.Haz_Name"),
         false,
         Columns(engine, {{"Haz_Name", "name"},
                          {"Haz_Title", "title"},
                          {"Haz_Analyst", "analyst"},
                          {"Haz_Approvedby", "approvedBy"},
                          {"Haz_Duration", "duration"},
                          {"Haz_ExposureTime", "exposureTime"},
                          {"Haz_Mitigation", "mitigation"},
                          {"Haz_Notes", "notes"},
                          {"Haz_Validation", "validation"},
                          {"Haz_Rate", "rate"},
                          {"Tolerable_HR", "tolerableRate"},
                          {"System_ID", "owner"},
                          {"DeleteFlag", "deleted"},
                          {"IsProbFromDatabase", "standard"}}),
         QStringLiteral("R.Haz_ID"),
         {QStringLiteral("Haz_Rate"), QStringLiteral("Haz_Duration"),
          QStringLiteral("IsProbFromDatabase")}},
        {QStringLiteral("Event"),
         QStringLiteral("CASE R.Event_Type WHEN 1 THEN 'accident' ELSE 'event' END"),
         QStringLiteral("R.Event_ID"),
         QStringLiteral("R.Event_Name"),
         HazardSystem.arg(QStringLiteral("R.Haz_ID")),
         QStringLiteral("' / ' || ") + HazardName.arg(QStringLiteral("R.Haz_ID")) +
             QStringLiteral(" || ' / ' || R.Event_Name"),
         false,
         Columns(engine, {{"Event_Name", "name"},
                          {"Event_Title", "title"},
                          {"Event_Analyst", "analyst"},
                          {"Event_Approvedby", "approvedBy"},
                          {"Event_FunctionDesc", "description"},
                          {"Event_YesProbability", "probability"},
                          {"Accident_Number", "interaction"},
                          {"Fatility", "cost"},
                          {"Exposed", "exposed"},
                          {"Event_Type", "kind"},
                          {"Event_ParentID", "parent"},
                          {"Event_ParentAction", "branch"},
                          {"DeleteFlag", "deleted"}}),
         QStringLiteral("R.Haz_ID"),
         {QStringLiteral("Event_YesProbability"), QStringLiteral("Accident_Number"),
          QStringLiteral("Fatility"), QStringLiteral("Event_Type"),
          QStringLiteral("Event_ParentID"), QStringLiteral("Event_ParentAction"),
          QStringLiteral("DeleteFlag")}},
        ValueOfItem(
            QStringLiteral("Uncertainty"), distributionOfHazard,
            {QStringLiteral("R.Unc_Field || 'Uncertainty'"), distribution, distribution, {}}, 4),
        {QStringLiteral("Hazard_Log"),
         QStringLiteral("'hazard'"),
         QStringLiteral("R.Haz_ID"),
         HazardName.arg(QStringLiteral("R.Haz_ID")),
         HazardSystem.arg(QStringLiteral("R.Haz_ID")),
         QStringLiteral("' / ' || ") + HazardName.arg(QStringLiteral("R.Haz_ID")),
         true,
         {{QStringLiteral("'status'"), QStringLiteral("R.Status"), QStringLiteral("R.Status"),
           QStringLiteral("nullif(R.Status_Reason, '')"), QStringLiteral("'Open'")},
          {QStringLiteral("'owner'"), QStringLiteral("R.Owner"), QStringLiteral("R.Owner"), {}},
          {QStringLiteral("'party'"), QStringLiteral("R.Party"), QStringLiteral("R.Party"), {}}},
         {},
         {}},
        {QStringLiteral("Hazard_Measure"),
         QStringLiteral("'measure'"),
         QStringLiteral("R.Measure_ID"),
         QStringLiteral("R.Measure_Text"),
         HazardSystem.arg(QStringLiteral("R.Haz_ID")),
         QStringLiteral("' / ' || ") + HazardName.arg(QStringLiteral("R.Haz_ID")) +
             QStringLiteral(" || ") + measure,
         false,
         Columns(engine, {{"Measure_Text", "text"},
                          {"Measure_Owner", "owner"},
                          {"Measure_Status", "status"},
                          {"Measure_Evidence", "evidence"}}),
         {},
         {}},
        // Fault trees belong to the version's System row; a change of one moves the figures of
        // the hazards linked to it only through the link's next computation, so none reopens.
        {QStringLiteral("Fault_Tree"),
         QStringLiteral("'fault tree'"),
         QStringLiteral("R.FT_ID"),
         QStringLiteral("R.FT_Name"),
         QStringLiteral("R.Sys_ID"),
         QStringLiteral("' / ' || R.FT_Name"),
         false,
         Columns(engine,
                 {{"FT_Name", "name"}, {"FT_Description", "description"}, {"FT_Top", "top"}}),
         {},
         {},
         5},
        {QStringLiteral("FT_Node"),
         QStringLiteral("CASE R.Node_Kind WHEN 'basic' THEN 'basic event' WHEN 'house' THEN "
                        "'house event' ELSE 'gate' END"),
         QStringLiteral("R.Node_ID"),
         QStringLiteral("R.Node_Name"),
         QStringLiteral("R.Sys_ID"),
         QStringLiteral("' / ' || R.Node_Name"),
         false,
         Columns(engine, {{"Node_Name", "name"},
                          {"Node_Description", "description"},
                          {"Node_Kind", "kind"},
                          {"Node_Min", "k"},
                          {"Node_Inputs", "inputs"},
                          {"Node_Probability", "probability"},
                          {"Node_Rate", "rate"},
                          {"Node_Exposure", "exposureTime"},
                          {"Node_State", "state"},
                          {"Node_Distribution", "distribution"},
                          {"Node_Param1", "parameter1"},
                          {"Node_Param2", "parameter2"},
                          {"Node_Param3", "parameter3"}}),
         {},
         {},
         5},
        // A link is a value of its hazard or event, as a distribution is.
        ValueOfItem(QStringLiteral("FT_Link"), QStringLiteral("R.Link_Field = 'rate'"),
                    {QStringLiteral("R.Link_Field || 'FaultTree'"),
                     QStringLiteral("R.Link_Tree"),
                     QStringLiteral("R.Link_Tree"),
                     {}},
                    5),
    };
}
