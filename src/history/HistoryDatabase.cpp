/*
 * Implements the facade over one owned CDatabaseConnection. Opening, closing and transactions
 * forward straight to that connection. Create and SchemaStatements are static and build a new file
 * from CSchemaLadder's library steps without needing an open connection. Each table operation
 * builds a short-lived recset on the same connection and returns its result, so all operations
 * share the connection's open state and any transaction begun here.
 */
#include "history/HistoryDatabase.h"

#include "common/DataPaths.h"
#include "history/AccidentMasterRecset.h"
#include "history/EventHistoryRecset.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/SchemaLadder.h"

#include <QStringList>

// The connection is created once, with its failure message and the history store's key, and lives
// as long as this object; Open and Close reuse it.
CHistoryDatabase::CHistoryDatabase()
    : m_Connection(
          std::make_unique<CDatabaseConnection>(QStringLiteral("Unable to connect to the database"),
                                                CDatabaseConnection::HistoryStoreKey))
{
}

// Defined here rather than in the header so unique_ptr destroys CDatabaseConnection where its type
// is complete; the header only forward-declares it.
CHistoryDatabase::~CHistoryDatabase() = default;

bool CHistoryDatabase::Open(const QString& path)
{
    // An empty path, which is the default argument, selects CDataPaths::HistoryStoreLocation().
    return m_Connection->Open(path.isEmpty() ? CDataPaths::HistoryStoreLocation() : path);
}

bool CHistoryDatabase::IsOpen() const
{
    return m_Connection->IsOpen();
}

void CHistoryDatabase::Close()
{
    m_Connection->Close();
}

// Needs no open connection: the file is made from the same statement list that SchemaStatements
// returns.
bool CHistoryDatabase::Create(const QString& path, QString* error)
{
    return CDatabaseConnection::CreateDatabase(path, SchemaStatements(), error);
}

QStringList CHistoryDatabase::SchemaStatements()
{
    return CSchemaLadder::Steps(CSchemaLadder::Store::Libraries);
}

bool CHistoryDatabase::BeginTransaction()
{
    return m_Connection->BeginTransaction();
}

bool CHistoryDatabase::CommitTransaction()
{
    return m_Connection->CommitTransaction();
}

void CHistoryDatabase::RollbackTransaction()
{
    m_Connection->RollbackTransaction();
}

// The recset holds only the reference, so building one per call keeps no state between calls.
// newId may be null, as the header's default allows.
bool CHistoryDatabase::AddEventHistory(const CEventHistoryReport& event, int* newId)
{
    return CEventHistoryRecset(*m_Connection).Insert(event, newId);
}

bool CHistoryDatabase::GetEventHistories(CEventHistoryReportList& list)
{
    return CEventHistoryRecset(*m_Connection).SelectAll(list);
}

bool CHistoryDatabase::GetEventHistoryByName(CEventHistoryReportList& list, const QString& name)
{
    return CEventHistoryRecset(*m_Connection).SelectByName(list, name);
}

bool CHistoryDatabase::UpdateEventHistory(const CEventHistoryReport& event, const QString& oldName)
{
    return CEventHistoryRecset(*m_Connection).Update(event, oldName);
}

bool CHistoryDatabase::DeleteEventHistory(const QString& name)
{
    return CEventHistoryRecset(*m_Connection).Delete(name);
}

bool CHistoryDatabase::AddAccidentMaster(const CAccidentHistoryReportInfo& master, int* newId)
{
    return CAccidentMasterRecset(*m_Connection).InsertMaster(master, newId);
}

bool CHistoryDatabase::GetAccidentMasters(CAccidentHistoryReportInfoList& list)
{
    return CAccidentMasterRecset(*m_Connection).SelectMasters(list);
}

bool CHistoryDatabase::GetAccidentMasterByName(CAccidentHistoryReportInfoList& list,
                                               const QString& name)
{
    return CAccidentMasterRecset(*m_Connection).SelectMasterByName(list, name);
}

bool CHistoryDatabase::UpdateAccidentMaster(const CAccidentHistoryReportInfo& master,
                                            const QString& oldName)
{
    return CAccidentMasterRecset(*m_Connection).UpdateMaster(master, oldName);
}

bool CHistoryDatabase::DeleteAccidentMaster(const QString& name)
{
    return CAccidentMasterRecset(*m_Connection).DeleteMaster(name);
}

// Recorded accidents go through the same recset as accident types, since it handles both tables.
bool CHistoryDatabase::AddAccidentHistory(const CAccidentHistoryDetailsInfo& details, int* newId)
{
    return CAccidentMasterRecset(*m_Connection).InsertDetails(details, newId);
}

bool CHistoryDatabase::GetAccidentHistories(CAccidentHistoryDetailsInfoList& list, int accidentId)
{
    return CAccidentMasterRecset(*m_Connection).SelectDetailsOfMaster(list, accidentId);
}

bool CHistoryDatabase::GetAccidentHistory(CAccidentHistoryDetailsInfoList& list, int id)
{
    return CAccidentMasterRecset(*m_Connection).SelectDetails(list, id);
}

bool CHistoryDatabase::UpdateAccidentHistory(const CAccidentHistoryDetailsInfo& details, int id)
{
    return CAccidentMasterRecset(*m_Connection).UpdateDetails(details, id);
}

bool CHistoryDatabase::DeleteAccidentHistory(int id)
{
    return CAccidentMasterRecset(*m_Connection).DeleteDetails(id);
}
