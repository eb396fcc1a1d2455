#pragma once

#include "model_store/EventTree.h"
#include "model_store/SqlStatement.h"

#include <QString>

#include <array>

class CDatabaseConnection;

// Runs the statements of table Event (the nodes of the hazards' event trees).
class CEventTreeRecset
{
public:
    explicit CEventTreeRecset(CDatabaseConnection& connection) : m_Connection(connection) {}

    bool Insert(const CEventTree& event, int* newId);
    // Inserts the rows in their order, each with the Event_ID it carries (CDatabaseConnection::
    // NextIds), in as few statements as the engine allows.
    bool InsertWithIds(const CEventTreeList& rows);
    bool Update(const CEventTree& event, int eventId);
    bool Rename(const CEventTree& node, const QString& newName, int hazId, const QString& newTitle);
    bool MarkDeleted(int eventId);
    bool Recover(int eventId);
    bool Delete(int eventId);
    bool DeleteOfHazard(int hazId);

    bool SelectById(CEventTreeList& list, int eventId);
    bool SelectActive(CEventTreeList& list, int eventId);
    bool SelectOfHazard(CEventTreeList& list, int hazId, int eventId);
    bool SelectByName(CEventTreeList& list, int hazId, const QString& name);
    bool SelectChildByName(CEventTreeList& list, int hazId, int parentId, const QString& name);
    bool SelectChildren(CEventTreeList& list, int hazId, int parentId, int branch);
    bool SelectAllChildren(CEventTreeList& list, int hazId, int parentId, int branch);
    bool SelectAccidents(CEventTreeList& list, int hazId);
    bool SelectDeleted(CEventTreeList& list, int sysId);
    bool SelectTree(CEventTreeNodeList& list, int hazId);
    // The nodes of every live hazard of one System row.
    bool SelectTreesOfSystem(CEventTreeNodeList& list, int sysId);
    // The same for the row and its live parts (CSystemRecset::SelectLiveParts), whole rows.
    bool SelectTreesOfSystemAndParts(CEventTreeNodeList& list, int sysId);
    // The same with the columns the tree walks read only (CEventTreeInfoRs::ReadOutlineNode).
    bool SelectTreeOutlinesOfSystemAndParts(CEventTreeNodeList& list, int sysId);

private:
    // The insert as a statement text (the statement log shows it).
    static QString InsertText(const CEventTree& event);
    // The values of an insert, Sys_ID to Event_ParentAction.
    static constexpr int InsertColumns = 14;
    static std::array<CSqlStatement::Value, InsertColumns> InsertValues(const CEventTree& event);
    static bool NumbersFinite(const CEventTree& event);
    // Runs m_Statement, a whole-tree read, appending the nodes.
    bool SelectNodes(CEventTreeNodeList& list, const CSqlStatement& statement);
    bool Select(CEventTreeList& list, const CSqlStatement& statement);

    CDatabaseConnection& m_Connection;
    QString m_Statement;
};
