/*
 * Describes each of the four Recover lists as one constant record. The record holds its kind,
 * column headings with widths, the id column, every tip, question and status text, the help topic
 * and a read-failure message. It also holds a function that reads the deleted rows, the
 * CModelRecovery members that recover or delete one id, and the step that follows a recovery. Of
 * builds the four records once and hands out references, which CRecoverListDlg keeps for its whole
 * life. Each read function asks CModelRecovery for the open system's deleted rows and turns each
 * into strings in its kind's column order. On a failed read it adds no row and returns false.
 */
#include "shell/RecoverListKind.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelRecovery.h"
#include "model_store/ModelDatabase.h"

#include <QHash>

namespace
{
// These texts are shared by several kinds. AskRecover serves System and SubsystemOrFunction, and
// AskRecoverShort serves Hazard and Event. AskDelete and DeleteCancelled serve the first three
// kinds. SelectStatus serves both select statuses of Hazard and Event, and the delete select
// status of the other two.
const QString SelectStatus = QStringLiteral("Please select a record from the list.........");
const QString AskRecover = QStringLiteral("Are you sure you want to recover the selected item?");
const QString AskRecoverShort = QStringLiteral("Are you sure you want to recover selected item?");
const QString AskDelete = QStringLiteral("Are you sure you want to permanently remove the selected "
                                         "item and all its contents from database?");
const QString DeleteCancelled = QStringLiteral("Cancel the delete operation...........");

// Type codes other than Subsystem and Function, including any unknown value, show as System.
QString SystemTypeText(int type)
{
    switch (type)
    {
    case SystemType::Subsystem:
        return QStringLiteral("SubSystem");
    case SystemType::Function:
        return QStringLiteral("Function");
    default:
        return QStringLiteral("System");
    }
}

// Unlike the other three reads, DeletedSystems is given the open system's name, not its id. Each
// row follows SystemList's columns: the id comes first, where idColumn 0 finds it. Sys_TIR goes
// through FormatScientific, and the parent id and type numbers come last as text.
bool ReadSystems(CModelRecovery& recovery, const CApplicationState& state, QList<QStringList>& rows)
{
    CSystemList systems;
    if (!recovery.DeletedSystems(systems, state.m_Session.OpenSystemName()))
        return false;
    for (const CSystem& s : systems)
        rows << QStringList{QString::number(s.Sys_ID),
                            s.Sys_Title,
                            s.Sys_Name,
                            QString::number(s.Version),
                            s.Sys_Analyst,
                            s.Sys_Approvedby,
                            FormatScientific(s.Sys_TIR),
                            s.Sys_FunctionDesc,
                            s.Sys_Notes,
                            s.Sys_RefDoc,
                            QString::number(s.Parent_ID),
                            QString::number(s.Type)};
    return true;
}

bool ReadSubsystemsAndFunctions(CModelRecovery& recovery, const CApplicationState& state,
                                QList<QStringList>& rows)
{
    CSystemList systems;
    if (!recovery.DeletedSubsystemsAndFunctions(systems, state.m_Session.OpenSystemId()))
        return false;
    for (const CSystem& s : systems)
        rows << QStringList{SystemTypeText(s.Type),
                            QString::number(s.Sys_ID),
                            s.Sys_Title,
                            s.Sys_Name,
                            QString::number(s.Version),
                            s.Sys_Analyst,
                            s.Sys_Approvedby,
                            QString::asprintf("%e", s.Sys_TIR),
                            s.Sys_FunctionDesc,
                            s.Sys_Notes,
                            s.Sys_RefDoc,
                            QString::number(s.Parent_ID)};
    return true;
}

bool ReadHazards(CModelRecovery& recovery, const CApplicationState& state, QList<QStringList>& rows)
{
    CHazardList hazards;
    if (!recovery.DeletedHazards(hazards, state.m_Session.OpenSystemId()))
        return false;
    // Each row has five cells for HazardList's five columns, with the hazard id first at idColumn
    // 0.
    for (const CHazard& h : hazards)
        rows << QStringList{QString::number(h.Haz_ID), QString::number(h.System_ID), h.Haz_Name,
                            FormatScientific(h.Haz_Duration), FormatScientific(h.Haz_Rate)};
    return true;
}

bool ReadEvents(CModelRecovery& recovery, const CApplicationState& state, QList<QStringList>& rows)
{
    CEventTreeList events;
    if (!recovery.DeletedEvents(events, state.m_Session.OpenSystemId()))
        return false;
    // Many deleted nodes can share one hazard, so this cache reads each Haz_ID's name from the
    // store only once. When GetHazard fails or returns no row, the id itself is shown as the name,
    // so Haz_ID 7 shows as 7.
    QHash<int, QString> hazardNames; // a hazard is read once however many of its nodes are listed
    for (const CEventTree& e : events)
    {
        if (!hazardNames.contains(e.Haz_ID))
        {
            CHazardList hazard;
            const bool read = state.m_pModelStore->GetHazard(hazard, e.Haz_ID) && !hazard.isEmpty();
            hazardNames.insert(e.Haz_ID,
                               read ? hazard.first().Haz_Name : QString::number(e.Haz_ID));
        }
        // Event_Type Accident shows as Accident and every other type as Event. The event id comes
        // third, after Type and Event Name, which matches EventList's idColumn 2.
        rows << QStringList{e.Event_Type == EventType::Accident ? QStringLiteral("Accident")
                                                                : QStringLiteral("Event"),
                            e.Event_Name,
                            QString::number(e.Event_ID),
                            QString::number(e.Sys_ID),
                            hazardNames.value(e.Haz_ID),
                            QString::number(e.Event_ParentID)};
    }
    return true;
}

// The values follow the record's fields in order: kind, object name, caption, and columns as
// heading and width. Next come the id column, the recover, list and help tips, the list's
// accessible name and What's This text, and the recover and delete questions. Then come the select
// statuses, the opening, recover-cancelled, recovered, delete-cancelled and deleted statuses, and
// whether the deleted status comes first. The rest are the closing and help-shown statuses, help
// topic, read-failure message, read function, recover and delete members and the after-recovery
// step.
CRecoverListKind SystemList()
{
    // With false, the deleted status appears only after DeleteSystemForGood succeeds. With
    // ReopenSystem, a recovery makes the tree open the system again when the dialog came from the
    // menu.
    return {CRecoverListKind::System,
            QStringLiteral("recoverSystemList"),
            QStringLiteral("Toravin Model Vozezur - Recover System List"),
            {{QStringLiteral("System ID"), 80},
             {QStringLiteral("Title"), 0},
             {QStringLiteral("System Name"), 160},
             {QStringLiteral("Version"), 50},
             {QStringLiteral("Analyst"), 0},
             {QStringLiteral("Approved By"), 0},
             {QStringLiteral("ASPL"), 80},
             {QStringLiteral("Functional Description"), 120},
             {QStringLiteral("Notes"), 100},
             {QStringLiteral("Reference Documents"), 120},
             {QStringLiteral("ParentID"), 0},
             {QStringLiteral("Type"), 0}},
            0,
            QStringLiteral("Recovers the System Details "),
            QStringLiteral("List of Deleted System Details "),
            QStringLiteral("Displays Recover System List Dialog Help Information"),
            QStringLiteral("Deleted system versions"),
            QStringLiteral("The deleted versions of the open system. Select one row, then "
                           "Recover or Delete."),
            AskRecover,
            AskDelete,
            QStringLiteral("Please select a record from the list..."),
            SelectStatus,
            QStringLiteral("Displaying Deleted System Details........."),
            QStringLiteral("Cancel Recovering the selected System ............"),
            QStringLiteral("Recoverd the selected System ............"),
            DeleteCancelled,
            QStringLiteral("Delete the selected System ............"),
            false,
            QStringLiteral("Close the Recover System List Window............"),
            QStringLiteral("Display the Recover System List Window help information....."),
            HelpTopics::RecoverSysetm,
            QStringLiteral("Unable to retrieve System details"),
            &ReadSystems,
            &CModelRecovery::RecoverSystem,
            &CModelRecovery::DeleteSystemForGood,
            CRecoverListKind::AfterRecover::ReopenSystem};
}

CRecoverListKind SubsystemOrFunctionList()
{
    // This kind recovers and deletes through the same CModelRecovery members as the system list,
    // but reads the id from column 1. A recovery also reopens the system.
    return {CRecoverListKind::SubsystemOrFunction,
            QStringLiteral("recoverSubsystemList"),
            QStringLiteral("Toravin Model Vozezur - Recover Subsystem or Function List"),
            {{QStringLiteral("Type"), 100},
             {QStringLiteral("ID"), 0},
             {QStringLiteral("Title"), 0},
             {QStringLiteral("Name"), 140},
             {QStringLiteral("Version"), 50},
             {QStringLiteral("Analyst"), 80},
             {QStringLiteral("Approved By"), 80},
             {QStringLiteral("ASPL"), 0},
             {QStringLiteral("Functional Description"), 120},
             {QStringLiteral("Notes"), 100},
             {QStringLiteral("Reference Documents"), 120},
             {QStringLiteral("ParentID"), 0}},
            1,
            QStringLiteral("Recovers the Subsystem/Function Details "),
            QStringLiteral("List of Deleted Subsystem and Function Details "),
            QStringLiteral("Displays Recover Subsystem/Function List Dialog Help Information"),
            QStringLiteral("Deleted subsystems and functions"),
            QStringLiteral("The deleted subsystems and functions of the open system version. "
                           "Recover also brings back every item above the chosen one."),
            AskRecover,
            AskDelete,
            QStringLiteral("Please select a record from the list....."),
            SelectStatus,
            QStringLiteral("Displaying Deleted Subsystem/Function Details........."),
            QStringLiteral("Cancelling recovery of the selected Subsystem/Function ............"),
            QStringLiteral("Recoverd the selected Subsystem/Function ............"),
            DeleteCancelled,
            QStringLiteral("Delete the selected Subsystem/Function ............"),
            false,
            QStringLiteral("Close the Recover Subsystem/Function List Window............"),
            QStringLiteral("Display the Recover Subsystem/Function List Window help "
                           "information............"),
            HelpTopics::RecoverSubsystemOrFunction,
            QStringLiteral("Unable to retrieve the System details"),
            &ReadSubsystemsAndFunctions,
            &CModelRecovery::RecoverSystem,
            &CModelRecovery::DeleteSystemForGood,
            CRecoverListKind::AfterRecover::ReopenSystem};
}

CRecoverListKind HazardList()
{
    // This is the only kind whose deleted status comes before the delete runs (true), so that
    // status appears even when DeleteHazardForGood fails. It uses SelectStatus for both select
    // statuses.
    return {CRecoverListKind::Hazard,
            QStringLiteral("recoverHazardList"),
            QStringLiteral("Toravin Model Vozezur - Recover Hazard List"),
            {{QStringLiteral("Hazard ID"), 80},
             {QStringLiteral("System ID"), 80},
             {QStringLiteral("Hazard Name"), 140},
             {QStringLiteral("Hazard Duration Time"), 120},
             {QStringLiteral("Initial Hazard Rate"), 120}},
            0,
            QStringLiteral("Recovers the hazard Details "),
            QStringLiteral("List of Deleted Hazard Details "),
            QStringLiteral("Displays Recover Hazard List Dialog Help Information"),
            QStringLiteral("Deleted hazards"),
            QStringLiteral("The deleted hazards of the open system version. Recover also brings "
                           "back the subsystem or function the hazard belongs to."),
            AskRecoverShort,
            AskDelete,
            SelectStatus,
            SelectStatus,
            QStringLiteral("Displaying Deleted Hazard Details........."),
            QStringLiteral("Cancel Recovering the selected Hazard ............"),
            QStringLiteral("Recoverd the selected Hazard ............"),
            DeleteCancelled,
            QStringLiteral("Delete the selected Hazard ............"),
            true,
            QStringLiteral("Close the Recover Hazard List Window............"),
            QStringLiteral("Display the Recover Hazard List Window help information............"),
            HelpTopics::RecoverHazard,
            QStringLiteral("Unable to retrieve the system details."),
            &ReadHazards,
            &CModelRecovery::RecoverHazard,
            &CModelRecovery::DeleteHazardForGood,
            CRecoverListKind::AfterRecover::ReopenSystem};
}

CRecoverListKind EventList()
{
    // This is the only kind that rebuilds the event views after a recovery instead of reopening
    // the system. It also has no read-failure message, so a failed ReadEvents shows only an empty
    // list without a message.
    return {CRecoverListKind::Event,
            QStringLiteral("recoverEventList"),
            QStringLiteral("Toravin Model Vozezur - Recover Event List"),
            {{QStringLiteral("Type"), 60},
             {QStringLiteral("Event Name"), 250},
             {QStringLiteral("Event ID"), 70},
             {QStringLiteral("System ID"), 0},
             {QStringLiteral("Hazard Name"), 150},
             {QStringLiteral("Event ParentID"), 100}},
            2,
            QStringLiteral("Recovers the Event/Accident Details "),
            QStringLiteral("List of Deleted Event/Accident Details "),
            QStringLiteral("Displays Recover Event/Accident List Dialog Help Information"),
            QStringLiteral("Deleted events and accidents"),
            QStringLiteral("The deleted events and accidents of the open system version. Recover "
                           "also brings back every event above the chosen one."),
            AskRecoverShort,
            QStringLiteral("Are you sure you want to permanently remove the selected item and all "
                           "its contents from the database?"),
            SelectStatus,
            SelectStatus,
            QStringLiteral("Displaying Deleted Event/Accident Details........."),
            QStringLiteral("Cancel Recovering the selected Event/Accident ............"),
            QStringLiteral("Recoverd the selected Event/Accident ............"),
            QStringLiteral("Cancelling the delete operation..........."),
            QStringLiteral("Delete the selected Event/Accident..........."),
            false,
            QStringLiteral("Close the Recover Event/Accident List Window............"),
            QStringLiteral("Display the Recover Event/Accident List Window help "
                           "information............"),
            HelpTopics::RecoverEventOrAccident,
            QString(), // the node list has no read of the system's rows of its own
            &ReadEvents,
            &CModelRecovery::RecoverEvent,
            &CModelRecovery::DeleteEventForGood,
            CRecoverListKind::AfterRecover::RebuildEventTree};
}
} // namespace

// kinds[kind] picks an entry by the enumerator's value, so the four entries must stay in the order
// of Kind's values. Each entry's own kind field, which AfterDeleteForGood compares, must match its
// position. The function-local static is built once, on the first call, and lives until the
// program ends, so the returned reference stays valid.
const CRecoverListKind& CRecoverListKind::Of(Kind kind)
{
    static const CRecoverListKind kinds[] = {SystemList(), SubsystemOrFunctionList(), HazardList(),
                                             EventList()};
    return kinds[kind];
}
