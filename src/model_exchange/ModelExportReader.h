#pragma once

#include "model_exchange/ExchangeModel.h"
#include "model_store/EventTree.h"

#include <QString>

class CModelDatabase;

// Reads one live system version from the store as the exchange formats carry it: what the run
// and the report use, nothing from the Recover window. Every live node that the run would reach
// is taken; a tree the formats cannot carry (two nodes on one branch, a node below an accident)
// is refused with a message naming the hazard rather than exported with a part missing.
class CModelExportReader
{
public:
    // whatStopped begins the message of a store that fails part-way: the reading work's name.
    explicit CModelExportReader(CModelDatabase& store, const QString& whatStopped =
                                                           QStringLiteral("The export was stopped"))
        : m_Store(store), m_WhatStopped(whatStopped)
    {
    }

    // False with Error() set when the store failed (its message already shown) or the model
    // cannot be carried.
    bool Read(int sysId, CExchangeModel& model);
    const QString& Error() const { return m_Error; }

private:
    bool ReadParts(int sysId, int parentIndex, CExchangeModel& model, int depth);
    bool ReadHazards(int sysId, int ownerIndex, CExchangeModel& model);
    // rows: every node of the hazard's tree, live and soft-deleted, in identifier order.
    bool ReadTree(const QString& hazardName, const CEventTreeNodeList& rows,
                  CExchangeModel::Hazard& hazard);

    CModelDatabase& m_Store;
    QString m_WhatStopped;
    QString m_Error;
    QList<int> m_NodeIds; // of the hazard just read: Event_ID per node
};
