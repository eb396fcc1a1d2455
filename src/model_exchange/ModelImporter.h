#pragma once

#include "model_store/Uncertainty.h"

class CExchangeModel;
class CModelDatabase;

// Writes a checked model into the store in one transaction: as version 1 of a new system, or as
// the next version when a system of that name exists (in any state). New rows learn their
// identifiers from their inserts. On any failure the transaction is rolled back, so nothing of
// the model stays behind.
class CModelImporter
{
public:
    explicit CModelImporter(CModelDatabase& store) : m_Store(store) {}

    // False after the store's message has been shown.
    bool Import(const CExchangeModel& model);

    int SystemId() const { return m_SystemId; }
    int Version() const { return m_Version; }

private:
    bool Write(const CExchangeModel& model);
    // The distributions of one new hazard or node.
    bool AddUncertainties(const CUncertaintyList& list, int itemId);
    // The link of a hazard's rate or an event's Yes probability to a fault tree, if it has one.
    bool AddLink(const QString& tree, CUncertainty::Field field, int itemId);

    CModelDatabase& m_Store;
    int m_SystemId = 0;
    int m_Version = 0;
};
