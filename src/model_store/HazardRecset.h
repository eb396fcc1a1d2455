#pragma once

#include "model_store/Hazard.h"
#include "model_store/SqlStatement.h"

#include <QString>

#include <array>

class CDatabaseConnection;

// Runs the statements of table Hazard, and the Event delete of the hazard cascade.
class CHazardRecset
{
public:
    explicit CHazardRecset(CDatabaseConnection& connection) : m_Connection(connection) {}

    bool Insert(const CHazard& hazard, int* newId);
    // Inserts the rows in their order, each with the Haz_ID it carries (CDatabaseConnection::
    // NextIds), in as few statements as the engine allows.
    bool InsertWithIds(const CHazardList& rows);
    bool Update(const CHazard& hazard, int hazId);
    bool MarkDeleted(int hazId);
    bool Recover(int hazId);
    // The hazard and every Event row of it; both statements run even if the first fails.
    bool DeleteWithEvents(int hazId);
    bool DeleteOfSystem(int sysId);

    bool SelectById(CHazardList& list, int hazId);
    bool SelectByName(CHazardList& list, const QString& name, int sysId);
    bool SelectOfSystem(CHazardList& list, int sysId);
    // The live hazards of the row and of its live parts (CSystemRecset::SelectLiveParts).
    bool SelectOfSystemAndParts(CHazardList& list, int sysId);
    bool SelectDeleted(CHazardList& list, int sysId);

private:
    // The insert as a statement text (the statement log shows it).
    static QString InsertText(const CHazard& hazard);
    // The values of an insert, System_ID to IsProbFromDatabase.
    static constexpr int InsertColumns = 13;
    static std::array<CSqlStatement::Value, InsertColumns> InsertValues(const CHazard& hazard);
    static bool NumbersFinite(const CHazard& hazard);
    bool Select(CHazardList& list, const CSqlStatement& statement);

    CDatabaseConnection& m_Connection;
    QString m_Statement;
};
