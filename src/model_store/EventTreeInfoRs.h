#pragma once

#include "model_store/EventTree.h"

class CNativeRow;
class CServerRow;
class QSqlQuery;

// Binds the columns 1 to 15 of table Event to a CEventTree; ReadNode adds column 16, DeleteFlag.
class CEventTreeInfoRs
{
public:
    static constexpr int BoundColumns = 15;
    static CEventTree Read(const QSqlQuery& query);
    static CEventTreeNode ReadNode(const QSqlQuery& query);
    // The same from a row read on the engine's own interface (whole trees in bulk).
    static CEventTreeNode ReadNode(const CNativeRow& row);
    // The same from a row of the database server.
    static CEventTree Read(const CServerRow& row);
    static CEventTreeNode ReadNode(const CServerRow& row);

    // A node as the walks read it, from the columns OutlineColumns names in their order: no
    // Sys_ID, title, analyst, approver, function description or Exposed (those stay empty).
    static const char* const OutlineColumns;
    static constexpr int OutlineColumnCount = 10;
    static CEventTreeNode ReadOutlineNode(const QSqlQuery& query);
    static CEventTreeNode ReadOutlineNode(const CNativeRow& row);
    static CEventTreeNode ReadOutlineNode(const CServerRow& row);
};
