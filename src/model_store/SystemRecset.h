#pragma once

#include "model_store/SqlStatement.h"
#include "model_store/System.h"

#include <QString>

class CDatabaseConnection;

// Runs the statements of table System. Lives for one operation.
class CSystemRecset
{
public:
    explicit CSystemRecset(CDatabaseConnection& connection) : m_Connection(connection) {}

    bool Insert(const CSystem& system, int* newId);
    // Inserts the rows in their order, each with the Sys_ID it carries (CDatabaseConnection::
    // NextIds), in as few statements as the engine allows.
    bool InsertWithIds(const CSystemList& rows);
    bool Update(const CSystem& system, int sysId);
    bool Rename(const QString& oldName, const QString& newName);
    bool SetVersion(int sysId, int oldVersion, int newVersion);
    bool MarkDeleted(int sysId);
    bool Recover(int sysId);
    bool Delete(int sysId);

    bool SelectById(CSystemList& list, int sysId);
    bool SelectByName(CSystemList& list, const QString& name, int parentId);
    bool SelectVersion(CSystemList& list, const QString& name, int parentId, int version);
    bool SelectLatestVersion(CSystemList& list, const QString& name);
    bool SelectFirstOfEachName(CSystemList& list, int type);
    bool SelectChildren(CSystemList& list, int parentId);
    bool SelectAllChildren(CSystemList& list, int parentId);
    // Every live subsystem and function below the row, at any depth, reached through live
    // parents only, whole rows.
    bool SelectLiveParts(CSystemList& list, int sysId);
    // The same with Sys_ID, Sys_Name, Parent_ID, Type and Version only, the other fields left
    // empty.
    bool SelectLivePartsOutline(CSystemList& list, int sysId);
    // "WITH RECURSIVE Part(Sys_ID) AS (...) ": the identifiers SelectLiveParts reads, as the
    // head of a statement that selects by them.
    static CSqlStatement LivePartsTable(int sysId);
    bool SelectDeletedByName(CSystemList& list, int type, const QString& name);
    bool SelectDeleted(CSystemList& list, int sysId);
    // Every system version (Type 0), live or in the Recover window (deleted true).
    bool SelectTopSystems(CSystemList& list, bool deleted);

private:
    bool Select(CSystemList& list, const CSqlStatement& statement);
    // The statement text of an insert, for the statement log.
    static QString InsertText(const CSystem& system);
    // The values of an insert, Sys_Title to ProbFromDatabase.
    static std::vector<CSqlStatement::Value> InsertValues(const CSystem& system);

    CDatabaseConnection& m_Connection;
    QString m_Statement;
};
