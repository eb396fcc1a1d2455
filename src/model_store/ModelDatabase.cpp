/*
 * Acts as a facade over one owned CDatabaseConnection. Most methods build a short-lived recset for
 * System, Hazard, Event or distribution rows on that connection, forward one call, and return its
 * result. Every path that stores a name or title checks it first; a refused text shows its message
 * and returns false before any statement runs. The rest adds its own logic: version sorting of
 * appended system rows, hazard-log cascades on hazard deletion, copying the hazard logs in pieces,
 * and reading a single DeleteFlag. All of it shares only m_Connection, so each statement runs on
 * the same session and inside whatever transaction the caller has open.
 */
#include "model_store/ModelDatabase.h"

#include "common/NameText.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/EventTreeRecset.h"
#include "model_store/HazardRecset.h"
#include "model_store/RecordBinding.h"
#include "model_store/SystemRecset.h"
#include "model_store/UncertaintyRecset.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <type_traits>

// The connection is owned here, and each recset holds only a reference to it (CHazardRecset keeps
// a CDatabaseConnection&), so no recset may outlive this object.
CModelDatabase::CModelDatabase()
    : m_Connection(std::make_unique<CDatabaseConnection>(
          QStringLiteral("Unable to connect to the Database"), CDatabaseConnection::ModelStoreKey))
{
}

CModelDatabase::~CModelDatabase() = default;

namespace
{
// The last guard of every entry path: a name that could not be listed is never stored.
bool Storable(std::initializer_list<const QString*> names)
{
    // Names are checked in the order given, and the loop stops at the first refusal, so only one
    // message is shown even when several fail; an empty list passes.
    for (const QString* name : names)
    {
        const QString refusal = CNameText::Refusal(*name);
        if (!refusal.isEmpty())
        {
            CDatabaseConnection::ShowError(refusal);
            return false;
        }
    }
    return true;
}

// A System row's name: also no longer than both engines can index.
bool StorableSystemName(const QString& name)
{
    // An empty refusal text means the name is accepted; any other text is the message shown to the
    // user.
    const QString refusal = CNameText::SystemNameRefusal(name);
    if (refusal.isEmpty())
        return true;
    CDatabaseConnection::ShowError(refusal);
    return false;
}
} // namespace

// Systems

bool CModelDatabase::AddSystem(const CSystem& system, int* newId)
{
    // The system name gets the stricter system check and the title the general one; both run
    // before the insert, so a refused text writes nothing.
    if (!StorableSystemName(system.Sys_Name) || !Storable({&system.Sys_Title}))
        return false;
    return CSystemRecset(*m_Connection).Insert(system, newId);
}

bool CModelDatabase::NextIds(Table table, int count, QList<int>& ids)
{
    // Maps each enumerator to its table and identifier column; the counter reading itself is left
    // to the connection.
    switch (table)
    {
    case Table::System:
        return m_Connection->NextIds(QStringLiteral("System"), QStringLiteral("Sys_ID"), count,
                                     ids);
    case Table::Hazard:
        return m_Connection->NextIds(QStringLiteral("Hazard"), QStringLiteral("Haz_ID"), count,
                                     ids);
    case Table::Event:
        return m_Connection->NextIds(QStringLiteral("Event"), QStringLiteral("Event_ID"), count,
                                     ids);
    }
    // Reached only for a value outside the three enumerators, and then no query runs.
    return false;
}

bool CModelDatabase::AddSystems(const CSystemList& rows)
{
    // Every row is checked before any is inserted, so one refused name among 50 rows writes none
    // of the 50.
    for (const CSystem& system : rows)
        if (!StorableSystemName(system.Sys_Name) || !Storable({&system.Sys_Title}))
            return false;
    return CSystemRecset(*m_Connection).InsertWithIds(rows);
}

bool CModelDatabase::AddHazards(const CHazardList& rows)
{
    // As in AddSystems, all names and titles are checked before the single bulk insert.
    for (const CHazard& hazard : rows)
        if (!Storable({&hazard.Haz_Name, &hazard.Haz_Title}))
            return false;
    return CHazardRecset(*m_Connection).InsertWithIds(rows);
}

bool CModelDatabase::AddEvents(const CEventTreeList& rows)
{
    // As in AddSystems, all names and titles are checked before the single bulk insert.
    for (const CEventTree& event : rows)
        if (!Storable({&event.Event_Name, &event.Event_Title}))
            return false;
    return CEventTreeRecset(*m_Connection).InsertWithIds(rows);
}

bool CModelDatabase::UpdateSystem(const CSystem& system, int sysId)
{
    if (!StorableSystemName(system.Sys_Name) || !Storable({&system.Sys_Title}))
        return false;
    return CSystemRecset(*m_Connection).Update(system, sysId);
}

bool CModelDatabase::RenameSystem(const QString& oldName, const QString& newName)
{
    // Only the new name is checked; the old one selects rows already stored.
    if (!StorableSystemName(newName))
        return false;
    return CSystemRecset(*m_Connection).Rename(oldName, newName);
}

bool CModelDatabase::SetSystemVersion(int sysId, int oldVersion, int newVersion)
{
    return CSystemRecset(*m_Connection).SetVersion(sysId, oldVersion, newVersion);
}

bool CModelDatabase::MarkSystemDeleted(int sysId)
{
    return CSystemRecset(*m_Connection).MarkDeleted(sysId);
}

bool CModelDatabase::RecoverSystem(int sysId)
{
    return CSystemRecset(*m_Connection).Recover(sysId);
}

bool CModelDatabase::DeleteSystem(int sysId)
{
    return CSystemRecset(*m_Connection).Delete(sysId);
}

bool CModelDatabase::GetSystem(CSystemList& list, int sysId)
{
    return CSystemRecset(*m_Connection).SelectById(list, sysId);
}

namespace
{
// The rows appended from `from` on, versions of one system, by version number: a version saved
// as new renumbers rows, so identifier order is not version order.
void SortByVersion(CSystemList& list, qsizetype from)
{
    // Only the slice from `from` on is sorted, so rows the caller already had stay put;
    // stable_sort keeps identifier order among equal versions. Example: the list held 2 rows and
    // the select appended versions 3, 1, 2 at positions 2 to 4; they become 1, 2, 3 there.
    std::stable_sort(list.begin() + from, list.end(),
                     [](const CSystem& a, const CSystem& b) { return a.Version < b.Version; });
}
} // namespace

bool CModelDatabase::GetSystemByName(CSystemList& list, const QString& name, int parentId)
{
    const qsizetype from = list.size();
    const bool read = CSystemRecset(*m_Connection).SelectByName(list, name, parentId);
    // The sort runs even when the read failed, on whatever rows were appended before the failure.
    SortByVersion(list, from);
    return read;
}

bool CModelDatabase::GetSystemVersion(CSystemList& list, const QString& name, int parentId,
                                      int version)
{
    return CSystemRecset(*m_Connection).SelectVersion(list, name, parentId, version);
}

bool CModelDatabase::GetLatestSystemVersion(CSystemList& list, const QString& name)
{
    return CSystemRecset(*m_Connection).SelectLatestVersion(list, name);
}

bool CModelDatabase::GetFirstSystemOfEachName(CSystemList& list, int type)
{
    return CSystemRecset(*m_Connection).SelectFirstOfEachName(list, type);
}

bool CModelDatabase::GetChildSystems(CSystemList& list, int parentId)
{
    return CSystemRecset(*m_Connection).SelectChildren(list, parentId);
}

bool CModelDatabase::GetAllChildSystems(CSystemList& list, int parentId)
{
    return CSystemRecset(*m_Connection).SelectAllChildren(list, parentId);
}

bool CModelDatabase::GetTopSystems(CSystemList& live, CSystemList& deleted)
{
    CSystemRecset systems(*m_Connection);
    // The deleted list is read only if the live one succeeded; otherwise deleted is left as the
    // caller passed it.
    return systems.SelectTopSystems(live, false) && systems.SelectTopSystems(deleted, true);
}

bool CModelDatabase::GetDeletedSystemsByName(CSystemList& list, int type, const QString& name)
{
    const qsizetype from = list.size();
    const bool read = CSystemRecset(*m_Connection).SelectDeletedByName(list, type, name);
    // The same version ordering as GetSystemByName, applied to the rows this call appended.
    SortByVersion(list, from);
    return read;
}

bool CModelDatabase::GetDeletedSystem(CSystemList& list, int sysId)
{
    return CSystemRecset(*m_Connection).SelectDeleted(list, sysId);
}

// Hazards

bool CModelDatabase::AddHazard(const CHazard& hazard, int* newId)
{
    if (!Storable({&hazard.Haz_Name, &hazard.Haz_Title}))
        return false;
    return CHazardRecset(*m_Connection).Insert(hazard, newId);
}

bool CModelDatabase::UpdateHazard(const CHazard& hazard, int hazId)
{
    if (!Storable({&hazard.Haz_Name, &hazard.Haz_Title}))
        return false;
    return CHazardRecset(*m_Connection).Update(hazard, hazId);
}

bool CModelDatabase::MarkHazardDeleted(int hazId)
{
    return CHazardRecset(*m_Connection).MarkDeleted(hazId);
}

bool CModelDatabase::RecoverHazard(int hazId)
{
    return CHazardRecset(*m_Connection).Recover(hazId);
}

namespace
{
// A hazard's status and measures go with it (after it: the status rules keep them while it is
// there).
bool DeleteHazardLogs(CDatabaseConnection& connection)
{
    // Each delete removes rows whose Haz_ID no longer has a Hazard row, across the whole table
    // rather than one system, so it must run after the hazards are gone. The log delete runs only
    // if the measure delete succeeded.
    return connection.Execute(CSqlStatement(
               "DELETE FROM Hazard_Measure WHERE NOT EXISTS (SELECT 1 FROM Hazard h WHERE "
               "h.Haz_ID = Hazard_Measure.Haz_ID)")) &&
           connection.Execute(
               CSqlStatement("DELETE FROM Hazard_Log WHERE NOT EXISTS (SELECT 1 FROM Hazard h "
                             "WHERE h.Haz_ID = Hazard_Log.Haz_ID)"));
}
} // namespace

bool CModelDatabase::DeleteHazard(int hazId)
{
    // The hazard and its events go first, then its measures, then its log; && stops at the first
    // failure and leaves the later rows in place.
    return CHazardRecset(*m_Connection).DeleteWithEvents(hazId) &&
           m_Connection->Execute(
               CSqlStatement("DELETE FROM Hazard_Measure WHERE Haz_ID = ").Int(hazId)) &&
           m_Connection->Execute(
               CSqlStatement("DELETE FROM Hazard_Log WHERE Haz_ID = ").Int(hazId));
}

bool CModelDatabase::DeleteHazardsOfSystem(int sysId)
{
    // The hazards of the system are removed first, so their measures and log rows are then orphans
    // that DeleteHazardLogs sweeps.
    return CHazardRecset(*m_Connection).DeleteOfSystem(sysId) && DeleteHazardLogs(*m_Connection);
}

bool CModelDatabase::CopyHazardLogs(const QList<std::pair<int, int>>& hazards)
{
    // Only the hazards with a status or measures are copied row by row; in pieces, each one
    // question of which those are.
    constexpr qsizetype Piece = 1000;
    // Source id to copy id; if a source id appears twice, QHash::insert keeps the last pair's
    // target.
    QHash<int, int> copyOf;
    for (const auto& [from, to] : hazards)
        copyOf.insert(from, to);
    // Ids go into the IN lists 1000 at a time; 2500 pairs make pieces starting at 0, 1000 and
    // 2000, the last one holding 500.
    for (qsizetype first = 0; first < hazards.size(); first += Piece)
    {
        const auto ids = [&](CSqlStatement& s) -> CSqlStatement&
        {
            // Appends the current piece's source ids separated by commas, then the closing
            // parenthesis; it is called once for each of the two IN lists.
            for (qsizetype i = first; i < std::min(hazards.size(), first + Piece); ++i)
                (i == first ? s : s.Sql(", ")).Int(hazards[i].first);
            return s.Sql(")");
        };
        CSqlStatement which("SELECT Haz_ID FROM Hazard_Log WHERE Haz_ID IN (");
        // UNION drops duplicates, so a hazard with both a status and measures comes back once and
        // is copied once.
        ids(which).Sql(" UNION SELECT Haz_ID FROM Hazard_Measure WHERE Haz_ID IN (");
        ids(which);
        QList<int> found;
        if (!m_Connection->Select(which, 1, found,
                                  [](const auto& row)
                                  {
                                      int id = 0;
                                      CRecordBinding::Take(row, 1, id);
                                      return id;
                                  }))
            return false;
        // Hazards with neither a status nor measures never reach the inserts, which saves two
        // statements per hazard.
        for (const int from : found)
        {
            // Each found id came from the current piece, so it is a key of copyOf.
            const int to = copyOf.value(from);
            // The copies are made by INSERT ... SELECT inside the engine, so the row values never
            // pass through this program; the measures are inserted in Measure_Number order.
            if (!m_Connection->Execute(
                    CSqlStatement("INSERT INTO Hazard_Log (Haz_ID, Status, Owner, Party, "
                                  "Status_Reason, Closed_By, Closed_At, Closed_Version, "
                                  "Closed_TCR, Closed_Share, Closed_Verdict) SELECT ")
                        .Int(to)
                        .Sql(", Status, Owner, Party, Status_Reason, Closed_By, Closed_At, "
                             "Closed_Version, Closed_TCR, Closed_Share, Closed_Verdict FROM "
                             "Hazard_Log WHERE Haz_ID = ")
                        .Int(from)) ||
                !m_Connection->Execute(
                    CSqlStatement("INSERT INTO Hazard_Measure (Haz_ID, Measure_Number, "
                                  "Measure_Text, Measure_Owner, Measure_Status, Measure_Evidence) "
                                  "SELECT ")
                        .Int(to)
                        .Sql(", Measure_Number, Measure_Text, Measure_Owner, Measure_Status, "
                             "Measure_Evidence FROM Hazard_Measure WHERE Haz_ID = ")
                        .Int(from)
                        .Sql(" ORDER BY Measure_Number")))
                return false;
        }
    }
    return true;
}

bool CModelDatabase::GetDeleteFlag(RowTable table, int id, bool& found, bool& deleted)
{
    // Indexed by int(table), so the order must match RowTable: System 0, Hazard 1, Event 2. A new
    // enumerator needs its select at the same position.
    static constexpr const char* Selects[] = {
        "SELECT Sys_ID, DeleteFlag FROM System WHERE Sys_ID = ",
        "SELECT Haz_ID, DeleteFlag FROM Hazard WHERE Haz_ID = ",
        "SELECT Event_ID, DeleteFlag FROM Event WHERE Event_ID = "};
    QList<int> flags;
    const bool ok = m_Connection->Select(
        CSqlStatement(Selects[int(table)]).Int(id), 2, flags,
        [](const auto& row)
        {
            // The connection's Select gets the same lambda for both of its row kinds; if constexpr
            // picks the CServerRow reader or the value(1) reader when each is instantiated.
            if constexpr (std::is_same_v<std::decay_t<decltype(row)>, CServerRow>)
            {
                int flag = 0;
                row.Get(1, flag);
                return flag;
            }
            else
            {
                return row.value(1).toInt();
            }
        });
    // found is false both on a failed query and on a missing row; deleted is true only for a found
    // row with a nonzero flag. The return value tells the caller which of the two cases gave found
    // false.
    found = ok && !flags.isEmpty();
    deleted = found && flags.first() != 0;
    return ok;
}

bool CModelDatabase::GetHazard(CHazardList& list, int hazId)
{
    return CHazardRecset(*m_Connection).SelectById(list, hazId);
}

bool CModelDatabase::GetHazardByName(CHazardList& list, const QString& name, int sysId)
{
    return CHazardRecset(*m_Connection).SelectByName(list, name, sysId);
}

bool CModelDatabase::GetHazards(CHazardList& list, int sysId)
{
    return CHazardRecset(*m_Connection).SelectOfSystem(list, sysId);
}

bool CModelDatabase::GetDeletedHazards(CHazardList& list, int sysId)
{
    return CHazardRecset(*m_Connection).SelectDeleted(list, sysId);
}

// Event tree nodes

bool CModelDatabase::AddEvent(const CEventTree& event, int* newId)
{
    // Name and title are checked before the insert, as for hazards.
    if (!Storable({&event.Event_Name, &event.Event_Title}))
        return false;
    return CEventTreeRecset(*m_Connection).Insert(event, newId);
}

bool CModelDatabase::UpdateEvent(const CEventTree& event, int eventId)
{
    if (!Storable({&event.Event_Name, &event.Event_Title}))
        return false;
    return CEventTreeRecset(*m_Connection).Update(event, eventId);
}

bool CModelDatabase::RenameEvent(const CEventTree& node, const QString& newName, int hazId,
                                 const QString& newTitle)
{
    // Only the new texts are checked; the node passed in identifies the stored row.
    if (!Storable({&newName, &newTitle}))
        return false;
    return CEventTreeRecset(*m_Connection).Rename(node, newName, hazId, newTitle);
}

bool CModelDatabase::MarkEventDeleted(int eventId)
{
    return CEventTreeRecset(*m_Connection).MarkDeleted(eventId);
}

bool CModelDatabase::RecoverEvent(int eventId)
{
    return CEventTreeRecset(*m_Connection).Recover(eventId);
}

bool CModelDatabase::DeleteEvent(int eventId)
{
    return CEventTreeRecset(*m_Connection).Delete(eventId);
}

bool CModelDatabase::DeleteEventsOfHazard(int hazId)
{
    return CEventTreeRecset(*m_Connection).DeleteOfHazard(hazId);
}

bool CModelDatabase::GetEvent(CEventTreeList& list, int eventId)
{
    return CEventTreeRecset(*m_Connection).SelectById(list, eventId);
}

bool CModelDatabase::GetActiveEvent(CEventTreeList& list, int eventId)
{
    return CEventTreeRecset(*m_Connection).SelectActive(list, eventId);
}

bool CModelDatabase::GetEventOfHazard(CEventTreeList& list, int hazId, int eventId)
{
    return CEventTreeRecset(*m_Connection).SelectOfHazard(list, hazId, eventId);
}

bool CModelDatabase::GetEventByName(CEventTreeList& list, int hazId, const QString& name)
{
    return CEventTreeRecset(*m_Connection).SelectByName(list, hazId, name);
}

bool CModelDatabase::GetChildEventByName(CEventTreeList& list, int hazId, int parentId,
                                         const QString& name)
{
    return CEventTreeRecset(*m_Connection).SelectChildByName(list, hazId, parentId, name);
}

bool CModelDatabase::GetChildEvents(CEventTreeList& list, int hazId, int parentId, int branch)
{
    return CEventTreeRecset(*m_Connection).SelectChildren(list, hazId, parentId, branch);
}

bool CModelDatabase::GetAllChildEvents(CEventTreeList& list, int hazId, int parentId, int branch)
{
    return CEventTreeRecset(*m_Connection).SelectAllChildren(list, hazId, parentId, branch);
}

bool CModelDatabase::GetAccidents(CEventTreeList& list, int hazId)
{
    return CEventTreeRecset(*m_Connection).SelectAccidents(list, hazId);
}

bool CModelDatabase::GetDeletedEvents(CEventTreeList& list, int sysId)
{
    return CEventTreeRecset(*m_Connection).SelectDeleted(list, sysId);
}

bool CModelDatabase::GetEventTreeOfHazard(CEventTreeNodeList& list, int hazId)
{
    // The single-query tree read is done entirely in CEventTreeRecset; this method only forwards
    // it.
    return CEventTreeRecset(*m_Connection).SelectTree(list, hazId);
}

bool CModelDatabase::GetEventTreesOfSystem(CEventTreeNodeList& list, int sysId)
{
    return CEventTreeRecset(*m_Connection).SelectTreesOfSystem(list, sysId);
}

bool CModelDatabase::GetLiveParts(CSystemList& list, int sysId)
{
    return CSystemRecset(*m_Connection).SelectLiveParts(list, sysId);
}

bool CModelDatabase::GetLivePartsOutline(CSystemList& list, int sysId)
{
    return CSystemRecset(*m_Connection).SelectLivePartsOutline(list, sysId);
}

bool CModelDatabase::GetEventTreeOutlinesOfSystemAndParts(CEventTreeNodeList& list, int sysId)
{
    return CEventTreeRecset(*m_Connection).SelectTreeOutlinesOfSystemAndParts(list, sysId);
}

bool CModelDatabase::GetHazardsOfSystemAndParts(CHazardList& list, int sysId)
{
    return CHazardRecset(*m_Connection).SelectOfSystemAndParts(list, sysId);
}

bool CModelDatabase::GetEventTreesOfSystemAndParts(CEventTreeNodeList& list, int sysId)
{
    return CEventTreeRecset(*m_Connection).SelectTreesOfSystemAndParts(list, sysId);
}

int CModelDatabase::ReadFailures() const
{
    // The count is kept by the connection, so it covers every selection made through it, including
    // those run by recsets.
    return m_Connection->ReadFailures();
}

QString CModelDatabase::Path() const
{
    return m_Connection->Path();
}

// Distributions

bool CModelDatabase::SetUncertainty(const CUncertainty& row)
{
    // Any refusal of a faulty distribution happens inside CUncertaintyRecset::Set; no name guard
    // applies here.
    return CUncertaintyRecset(*m_Connection).Set(row);
}

bool CModelDatabase::RemoveUncertainty(int itemId, CUncertainty::Field field)
{
    return CUncertaintyRecset(*m_Connection).Remove(itemId, field);
}

bool CModelDatabase::DeleteUncertaintiesOfItem(int itemId, bool hazard)
{
    // The hazard flag tells the recset whether itemId is a hazard or an event tree node.
    return CUncertaintyRecset(*m_Connection).RemoveOfItem(itemId, hazard);
}

bool CModelDatabase::DeleteUncertaintiesOfHazard(int hazId)
{
    return CUncertaintyRecset(*m_Connection).RemoveOfHazard(hazId);
}

bool CModelDatabase::GetUncertaintiesOfSystem(CUncertaintyList& list, int sysId)
{
    return CUncertaintyRecset(*m_Connection).SelectOfSystem(list, sysId);
}

bool CModelDatabase::GetUncertaintiesOfSystemAndParts(CUncertaintyList& list, int sysId)
{
    return CUncertaintyRecset(*m_Connection).SelectOfSystemAndParts(list, sysId);
}

bool CModelDatabase::GetUncertaintiesOfHazard(CUncertaintyList& list, int hazId)
{
    return CUncertaintyRecset(*m_Connection).SelectOfHazard(list, hazId);
}
