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
};
