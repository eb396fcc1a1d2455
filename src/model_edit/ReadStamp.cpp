/*
 * Takes a stamp of one item as it was read and checks it again before a write. Of keeps the row,
 * the distributions of a hazard or event, and the number of the top system version the item
 * belongs to. Compare reads the stored row again through CompareRow, which looks at the delete
 * flag before the row. It then compares the distributions, and only when all of these match does
 * it check the top row's version. Holds keeps that finding in m_Last, which Refused and Refusal
 * read afterwards, so Refusal means something only after a Holds.
 */
#include "model_edit/ReadStamp.h"

#include "model_edit/TopSystem.h"
#include "model_store/ModelDatabase.h"

namespace
{
using Found = CReadStamp::Found;

// The stored row with this id of the record's table, or Gone / InRecover / Unreadable.
template <class Record, class ReadById>
Found CompareRow(CModelDatabase& store, CModelDatabase::RowTable table, int id, const Record& read,
                 ReadById readById)
{
    // The delete flag is read before the row, so that a row moved to the Recover window is
    // reported as InRecover rather than compared field by field.
    bool found = false;
    bool deleted = false;
    if (!store.GetDeleteFlag(table, id, found, deleted))
        return Found::Unreadable;
    if (!found)
        return Found::Gone;
    if (deleted)
        return Found::InRecover;
    QList<Record> rows;
    if (!readById(rows))
        return Found::Unreadable;
    // A row whose flag was found but that reads back as no row is taken as deleted for good.
    if (rows.isEmpty())
        return Found::Gone;
    // Equality is the record type's own operator==, so a difference in any field it compares
    // counts as a change.
    return rows.first() == read ? Found::Unchanged : Found::Changed;
}

// Any type other than Subsystem or Function is named a system.
QString SystemKind(int type)
{
    switch (type)
    {
    case SystemType::Subsystem:
        return QStringLiteral("subsystem");
    case SystemType::Function:
        return QStringLiteral("function");
    default:
        return QStringLiteral("system");
    }
}
} // namespace

CReadStamp CReadStamp::Of(CModelDatabase& store, const CHazard& row)
{
    CReadStamp stamp;
    stamp.m_Row = row;
    // Compare reads the distributions again with these same arguments; if the two calls differed,
    // every hazard would be found Changed.
    stamp.m_Distributions = CUncertaintyEdits::Read(store, row.Haz_ID, row.Haz_ID, true);
    stamp.TakeVersion(store, row.System_ID);
    return stamp;
}

CReadStamp CReadStamp::Of(CModelDatabase& store, const CEventTree& row)
{
    CReadStamp stamp;
    stamp.m_Row = row;
    stamp.m_Distributions = CUncertaintyEdits::Read(store, row.Haz_ID, row.Event_ID, false);
    stamp.TakeVersion(store, row.Sys_ID);
    return stamp;
}

CReadStamp CReadStamp::Of(CModelDatabase& store, const CSystem& row)
{
    CReadStamp stamp;
    stamp.m_Row = row;
    // System rows keep no distributions, and Compare checks none for them.
    stamp.TakeVersion(store, row.Sys_ID);
    return stamp;
}

void CReadStamp::TakeVersion(CModelDatabase& store, int sysId)
{
    // When the top id comes back 0, Compare later skips the version check altogether.
    m_TopId = CTopSystem::Of(store, sysId);
    CSystemList top;
    // A failed or empty read keeps version 0, so a later Compare finds Renumbered unless the
    // stored number is also 0.
    m_TopVersion = store.GetSystem(top, m_TopId) && !top.isEmpty() ? top.first().Version : 0;
}

CReadStamp::Found CReadStamp::Compare(CModelDatabase& store, bool withVersion) const
{
    using Table = CModelDatabase::RowTable;
    Found found = Found::Unchanged;
    if (const auto* hazard = std::get_if<CHazard>(&m_Row))
    {
        found =
            CompareRow(store, Table::Hazard, hazard->Haz_ID, *hazard,
                       [&](CHazardList& rows) { return store.GetHazard(rows, hazard->Haz_ID); });
        // Distributions are read only when the row itself matched: a changed, gone or recovered
        // row has already decided the finding.
        if (found == Found::Unchanged &&
            CUncertaintyEdits::Read(store, hazard->Haz_ID, hazard->Haz_ID, true) != m_Distributions)
            found = Found::Changed;
    }
    else if (const auto* event = std::get_if<CEventTree>(&m_Row))
    {
        found =
            CompareRow(store, Table::Event, event->Event_ID, *event,
                       [&](CEventTreeList& rows) { return store.GetEvent(rows, event->Event_ID); });
        if (found == Found::Unchanged &&
            CUncertaintyEdits::Read(store, event->Haz_ID, event->Event_ID, false) !=
                m_Distributions)
            found = Found::Changed;
    }
    else if (const auto* system = std::get_if<CSystem>(&m_Row))
    {
        // The version's number is compared below, with the version's top row, so that a
        // write after this client's own save as a new version is not taken for a change.
        found = CompareRow(store, Table::System, system->Sys_ID, *system,
                           [&](CSystemList& rows)
                           {
                               if (!store.GetSystem(rows, system->Sys_ID))
                                   return false;
                               // Giving each read row the stamp's own Version makes the row
                               // comparison blind to that one field.
                               for (CSystem& row : rows)
                                   row.Version = system->Version;
                               return true;
                           });
    }
    // The version is checked only for an item found unchanged, only when withVersion asks for it,
    // and only when a top id was found.
    if (found != Found::Unchanged || !withVersion || m_TopId == 0)
        return found;
    // The version the item belongs to: saved as a new version or taken away since.
    bool topFound = false;
    bool topDeleted = false;
    // The top row is checked in the same order as the item: flag first, then the row itself.
    if (!store.GetDeleteFlag(CModelDatabase::RowTable::System, m_TopId, topFound, topDeleted))
        return Found::Unreadable;
    if (!topFound)
        return Found::Gone;
    if (topDeleted)
        return Found::InRecover;
    CSystemList top;
    // Unlike in CompareRow, a top row that is flagged present but reads back empty is Unreadable
    // here, not Gone.
    if (!store.GetSystem(top, m_TopId) || top.isEmpty())
        return Found::Unreadable;
    // For example, a stamp taken at version 3, checked against a stored top row now at version 4,
    // gives Renumbered.
    return top.first().Version == m_TopVersion ? Found::Unchanged : Found::Renumbered;
}

bool CReadStamp::Holds(CModelDatabase& store, bool withVersion)
{
    // Each call overwrites m_Last, so LastFound, Refused and Refusal answer for this call only; a
    // stamp with no row always holds.
    m_Last = IsSet() ? Compare(store, withVersion) : Found::Unchanged;
    return m_Last == Found::Unchanged;
}

QString CReadStamp::ItemText() const
{
    if (const auto* hazard = std::get_if<CHazard>(&m_Row))
        return QStringLiteral("hazard \"%1\"").arg(hazard->Haz_Name);
    // An event of type Accident named A is told as accident "A"; an event of any other type is
    // told as event "A".
    if (const auto* event = std::get_if<CEventTree>(&m_Row))
        return QStringLiteral("%1 \"%2\"")
            .arg(event->Event_Type == EventType::Accident ? QStringLiteral("accident")
                                                          : QStringLiteral("event"),
                 event->Event_Name);
    if (const auto* system = std::get_if<CSystem>(&m_Row))
        return QStringLiteral("%1 \"%2\"").arg(SystemKind(system->Type), system->Sys_Name);
    // A stamp with no row names nothing.
    return QString();
}

QString CReadStamp::Refusal() const
{
    QString what;
    switch (m_Last)
    {
    case Found::Changed:
        what = QStringLiteral("The %1 was changed by someone else after you opened it.");
        break;
    case Found::InRecover:
        what = QStringLiteral("The %1 was moved to the Recover window by someone else after you "
                              "opened it.");
        break;
    case Found::Gone:
        what = QStringLiteral("The %1 was deleted for good by someone else after you opened it.");
        break;
    case Found::Renumbered:
        what = QStringLiteral("The version of the %1 was saved as a new version by someone else "
                              "after you opened it.");
        break;
    // Neither of these refused the edit, so neither has a message.
    case Found::Unchanged:
    case Found::Unreadable:
        return QString();
    }
    // For a Changed hazard named H this gives: The hazard "H" was changed by someone else after
    // you opened it, with the line about unsaved changes below it.
    return what.arg(ItemText()) +
           QStringLiteral("\nYour changes were not saved, so nothing of theirs is overwritten.");
}

QString CReadStamp::ReloadQuestion()
{
    // The question is the same for every item, so it takes no stamp.
    return QStringLiteral("Do you want to read it again? What you entered in this form is then "
                          "replaced by what is stored now.");
}
