#pragma once

#include "model_store/DatabaseConnection.h"
#include "model_store/EventTree.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"
#include "model_store/TableLayout.h"
#include "model_store/Uncertainty.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CModelWriteWatch;

// The one way into the model database (Data/Quillon.mdb). Every operation runs its statement
// under the database's lock and returns false after the store's error message has been shown.
// Selections append to the caller's list, in ascending identifier order, and never clear it.
class CModelDatabase
{
public:
    CModelDatabase();
    ~CModelDatabase();
    CModelDatabase(const CModelDatabase&) = delete;
    CModelDatabase& operator=(const CModelDatabase&) = delete;

    // Opens an existing database file or a server database (default:
    // CDataPaths::ModelStoreLocation()).
    bool Open(const QString& path = QString());
    bool IsOpen() const;
    // Opened from a file or folder this process may not write: every write is refused.
    bool IsReadOnly() const;
    void Close();
    // Creates a new database file with the three tables; refuses to touch an existing file.
    static bool Create(const QString& path, QString* error = nullptr);
    // The statements that make the tables (SQLite's words).
    static QStringList SchemaStatements();
    // Whether the store is a database server's.
    bool IsServer() const;
    // The server's id of this store's session (0 on a file): a CStoreWatch announcement with
    // it is this program's own change.
    qint64 SessionId() const;
    // On a file: changes whenever another program commits a change to it; 0 on a server (see
    // CDatabaseConnection::FileChangeCount).
    qint64 FileChangeCount();
    // On a file: how many rows this connection has written since it opened (whether committed
    // or not); 0 on a server.
    qint64 OwnChangeCount();
    // Gives a role of the database server the right to edit the models and libraries
    // (analyst) or only to read, run and report them (reviewer); the server enforces it.
    bool GrantRole(const QString& role, bool mayWrite);
    // A server's connection URI as messages, titles and settings name it: without a password.
    static QString ServerName(const QString& url);
    // Whether location names a database server (a connection URI) rather than a file.
    static bool IsServerAddress(const QString& location);
    // Whether a server's connection URI carries a password.
    static bool HasPassword(const QString& url);

    // Nesting-safe: only the outermost Begin/Commit pair reaches the engine. A write
    // transaction takes the write lock at once; a read transaction keeps one snapshot.
    bool BeginTransaction();
    bool BeginReadTransaction();
    bool CommitTransaction();
    void RollbackTransaction();
    // Follows every writing transaction from inside it (null: none).
    void SetWriteWatch(CModelWriteWatch* watch);

    // Whole rows of a model table as its layout reads them, for the rows an edit changed: those
    // that meet a condition (what follows WHERE), in identifier order; removed by identifier;
    // written back with their identifiers. Writes within one writing transaction.
    bool SelectWholeRows(const CTableLayout& table,
                         const std::function<void(CSqlStatement&)>& condition,
                         QList<CTableLayout::Row>& rows);
    bool DeleteWholeRows(const CTableLayout& table, const QList<qint64>& ids);
    bool InsertWholeRows(const CTableLayout& table, const QList<CTableLayout::Row>& rows);

    // The three tables whose rows the analyst edits, for questions asked of any of them.
    enum class RowTable
    {
        System,
        Hazard,
        Event
    };
    // Whether row id of the table is there (found) and moved to the Recover window (deleted).
    bool GetDeleteFlag(RowTable table, int id, bool& found, bool& deleted);

    // The change log. Every write of a model row and of the hazard log adds entries in its own
    // transaction (see CChangeLogSql). The reason the entries of the next writing transaction
    // carry (empty: none); it holds until that transaction commits.
    bool SetChangeReason(const QString& reason);
    // In a writing transaction: one entry for a bulk operation (a version copy, a removal for
    // good, an undo) on an item, what it did with an old and a new value where it has them;
    // the rows it writes for the rest of the transaction add none.
    bool LogOperation(RowTable table, int id, const QString& what, const QString& oldValue = {},
                      const QString& newValue = {});
    // Silences the row entries for the rest of the transaction without an entry (rows written
    // as they were, not edited: generated models, planted test rows). On a server only the
    // tables' owner may: the server refuses everyone else's rows then.
    bool SilenceLog();
    // After LogOperation or SilenceLog, on a file: the rest of the write is many rows (a copy,
    // a paste, an import, a removal), so the connection's row triggers, which would each find
    // the log silenced, go until it ends (SQLite runs a trigger's program for every row; making
    // them again costs a few milliseconds, more than a small write's rows). Nothing elsewhere.
    bool ExpectManyRows();
    // Runs write (its own transaction) on a server opened read-only, letting the server decide
    // what the role may write (a reviewer's change of status); as it is elsewhere.
    bool ServerDecides(const std::function<bool()>& write);
    // Runs a selection on the store (for the change log's and hazard log's readers).
    template <class Record, class ReadRow>
    bool Select(const CSqlStatement& statement, int columns, QList<Record>& list, ReadRow readRow);
    // Runs a statement that writes; newId as CDatabaseConnection::Execute.
    bool Execute(const CSqlStatement& statement, int* newId = nullptr,
                 const char* idColumn = nullptr);

    // Systems, subsystems and functions
    bool AddSystem(const CSystem& system, int* newId = nullptr);
    bool UpdateSystem(const CSystem& system, int sysId);
    bool RenameSystem(const QString& oldName, const QString& newName);
    bool SetSystemVersion(int sysId, int oldVersion, int newVersion);
    bool MarkSystemDeleted(int sysId);
    bool RecoverSystem(int sysId);
    bool DeleteSystem(int sysId);
    bool GetSystem(CSystemList& list, int sysId);
    // The live versions of a system (parentId 0), by version number: what every list of
    // versions shows.
    bool GetSystemByName(CSystemList& list, const QString& name, int parentId);
    bool GetSystemVersion(CSystemList& list, const QString& name, int parentId, int version);
    bool GetLatestSystemVersion(CSystemList& list, const QString& name);
    bool GetFirstSystemOfEachName(CSystemList& list, int type);
    bool GetChildSystems(CSystemList& list, int parentId);
    bool GetAllChildSystems(CSystemList& list, int parentId);
    // The deleted versions of a system, by version number (the Recover window's list).
    bool GetDeletedSystemsByName(CSystemList& list, int type, const QString& name);
    bool GetDeletedSystem(CSystemList& list, int sysId);
    // Every system version, the live ones and those in the Recover window.
    bool GetTopSystems(CSystemList& live, CSystemList& deleted);

    // Hazards
    bool AddHazard(const CHazard& hazard, int* newId = nullptr);
    bool UpdateHazard(const CHazard& hazard, int hazId);
    bool MarkHazardDeleted(int hazId);
    bool RecoverHazard(int hazId);
    bool DeleteHazard(int hazId); // the hazard and all its Event rows
    bool DeleteHazardsOfSystem(int sysId);
    bool GetHazard(CHazardList& list, int hazId);
    bool GetHazardByName(CHazardList& list, const QString& name, int sysId);
    bool GetHazards(CHazardList& list, int sysId);
    bool GetDeletedHazards(CHazardList& list, int sysId);

    // Event tree nodes
    bool AddEvent(const CEventTree& event, int* newId = nullptr);
    bool UpdateEvent(const CEventTree& event, int eventId);
    bool RenameEvent(const CEventTree& node, const QString& newName, int hazId,
                     const QString& newTitle);
    bool MarkEventDeleted(int eventId);
    bool RecoverEvent(int eventId);
    bool DeleteEvent(int eventId);
    bool DeleteEventsOfHazard(int hazId);
    bool GetEvent(CEventTreeList& list, int eventId);
    bool GetActiveEvent(CEventTreeList& list, int eventId);
    bool GetEventOfHazard(CEventTreeList& list, int hazId, int eventId);
    bool GetEventByName(CEventTreeList& list, int hazId, const QString& name);
    bool GetChildEventByName(CEventTreeList& list, int hazId, int parentId, const QString& name);
    bool GetChildEvents(CEventTreeList& list, int hazId, int parentId, int branch);
    bool GetAllChildEvents(CEventTreeList& list, int hazId, int parentId, int branch);
    bool GetAccidents(CEventTreeList& list, int hazId);
    bool GetDeletedEvents(CEventTreeList& list, int sysId);

    // Every node of a hazard's tree, live and soft-deleted, with its DeleteFlag, in one query.
    bool GetEventTreeOfHazard(CEventTreeNodeList& list, int hazId);
    // Every node, live and soft-deleted, of every live hazard of one System row, in one query.
    bool GetEventTreesOfSystem(CEventTreeNodeList& list, int sysId);

    // A system version at once (CLoadedVersion): the live subsystems and functions below a
    // System row at any depth (reached through live parents), the live hazards of the row and
    // of those parts, every node of those hazards' trees, and the distributions of those
    // hazards and nodes; whole rows, each list in ascending identifier order.
    bool GetLiveParts(CSystemList& list, int sysId);
    bool GetHazardsOfSystemAndParts(CHazardList& list, int sysId);
    bool GetEventTreesOfSystemAndParts(CEventTreeNodeList& list, int sysId);
    bool GetUncertaintiesOfSystemAndParts(CUncertaintyList& list, int sysId);
    // The parts and trees with only what the tree walks read (parts: Sys_ID, Sys_Name,
    // Parent_ID, Type and Version; nodes: no Sys_ID, Event_Title, Event_Analyst,
    // Event_Approvedby, Event_FunctionDesc or Exposed): the least a run could read, which
    // bench/loaded_version compares the loaded version with.
    bool GetLivePartsOutline(CSystemList& list, int sysId);
    bool GetEventTreeOutlinesOfSystemAndParts(CEventTreeNodeList& list, int sysId);

    // Rows written in bulk (a copy): the identifiers the table's counter gives to its next
    // count rows, ascending, then the rows, each carrying its own identifier, written in their
    // order in as few statements as the engine allows, so that they get exactly what inserts
    // one by one would have given them. Within one writing transaction.
    enum class Table
    {
        System,
        Hazard,
        Event
    };
    bool NextIds(Table table, int count, QList<int>& ids);
    bool AddSystems(const CSystemList& rows);
    bool AddHazards(const CHazardList& rows);
    bool AddEvents(const CEventTreeList& rows);
    // The statuses and measures of hazards (first of each pair) given to their copies (second),
    // within a writing transaction.
    bool CopyHazardLogs(const QList<std::pair<int, int>>& hazards);

    // How many selections have failed so far (see CReadFailureWatch), and the open file.
    int ReadFailures() const;
    QString Path() const;

    // Distributions of input values. A distribution with a fault is refused with
    // a message naming its field.
    bool SetUncertainty(const CUncertainty& row);
    bool RemoveUncertainty(int itemId, CUncertainty::Field field);
    // Every distribution of a hazard (hazard true) or of an event tree node.
    bool DeleteUncertaintiesOfItem(int itemId, bool hazard);
    // Every distribution of a hazard and of its tree's nodes (before the rows go for good).
    bool DeleteUncertaintiesOfHazard(int hazId);
    // Of the hazards of one System row (live or not) and of their trees' nodes.
    bool GetUncertaintiesOfSystem(CUncertaintyList& list, int sysId);
    // Of one hazard and of its tree's nodes.
    bool GetUncertaintiesOfHazard(CUncertaintyList& list, int hazId);

private:
    std::unique_ptr<CDatabaseConnection> m_Connection;
    CModelWriteWatch* m_WriteWatch = nullptr;
    // The outermost transaction open is a writing one.
    bool m_Writing = false;
    // Whether this session writes the change log itself (a writable file: its session triggers).
    bool m_FileLog = false;
    bool m_FileSilenced = false; // the file's row entries silenced for this write
    bool m_FileBulk = false;     // the file's live triggers dropped for this write (FileBulkStart)
    bool StartFileBulk();
    int m_ServerDecides = 0; // ServerDecides calls open
};

template <class Record, class ReadRow>
bool CModelDatabase::Select(const CSqlStatement& statement, int columns, QList<Record>& list,
                            ReadRow readRow)
{
    // Rows in bulk: on the engine's own interface or in the server's binary format.
    return m_Connection->Select(statement, columns, list, readRow, readRow);
}
