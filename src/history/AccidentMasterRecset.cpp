/*
 * Builds and runs the SQL for the accident type table Accident_Master and the recorded accident
 * table Accident_History over a borrowed CDatabaseConnection. Each method chains literal SQL with
 * typed values (Text, Int, and Real through Weight) into one CSqlStatement. It then hands that
 * statement to the connection's Execute or, through SelectRows, to Select with the matching Rs row
 * reader. Types are addressed by name and recorded accidents by ID or Accident_ID. Each statement
 * touches only one table.
 */
#include "history/AccidentMasterRecset.h"

#include "history/AccidentDetailsRs.h"
#include "history/AccidentMasterRs.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/SqlStatement.h"
#include "model_store/SqlText.h"

namespace
{
// A weight as the file has always stored it: the double its "%f" text reads as.
CSqlStatement& Weight(CSqlStatement& s, float value)
{
    // The value goes through its text, so the bound double is what that text reads as rather than
    // the float's exact binary value. If Fixed gives six decimals, 0.1f (0.10000000149...) becomes
    // 0.100000 and is bound as 0.1.
    const QString text = CSqlText::Fixed(double(value));
    return s.Real(text.toDouble(), text);
}

// Rs supplies the column count and a Read overload for each row kind. The generic lambda accepts
// whichever row type the connection produces, and each record it returns is added to list.
template <class Rs, class List>
bool SelectRows(CDatabaseConnection& connection, List& list, const CSqlStatement& statement)
{
    return connection.Select(statement, Rs::BoundColumns, list,
                             [](const auto& row) { return Rs::Read(row); });
}
} // namespace

// newId and the key column name go to Execute so the generated Accident_ID can be reported back;
// Accident_ID itself is never inserted.
bool CAccidentMasterRecset::InsertMaster(const CAccidentHistoryReportInfo& m, int* newId)
{
    return m_Connection.Execute(CSqlStatement("INSERT INTO Accident_Master(Accident_Name,"
                                              "Description) VALUES( ")
                                    .Text(m.Accident_Name)
                                    .Sql(",")
                                    .Text(m.Description)
                                    .Sql(")"),
                                newId, "Accident_ID");
}

bool CAccidentMasterRecset::SelectMasters(CAccidentHistoryReportInfoList& list)
{
    return SelectRows<CAccidentMasterRs>(m_Connection, list,
                                         CAccidentMasterRs::Columns.SelectFrom("Accident_Master"));
}

bool CAccidentMasterRecset::SelectMasterByName(CAccidentHistoryReportInfoList& list,
                                               const QString& name)
{
    return SelectRows<CAccidentMasterRs>(m_Connection, list,
                                         CAccidentMasterRs::Columns.SelectFrom("Accident_Master")
                                             .Sql(" where Accident_Name=")
                                             .Text(name));
}

// Matches on oldName, not Accident_ID, so a rename needs the previous name, and every row carrying
// that name is changed.
bool CAccidentMasterRecset::UpdateMaster(const CAccidentHistoryReportInfo& m,
                                         const QString& oldName)
{
    return m_Connection.Execute(CSqlStatement("UPDATE Accident_Master SET Accident_Name = ")
                                    .Text(m.Accident_Name)
                                    .Sql(",Description = ")
                                    .Text(m.Description)
                                    .Sql("  WHERE Accident_Name =")
                                    .Text(oldName));
}

// This statement deletes from Accident_Master alone; no delete is issued for the type's
// Accident_History rows.
bool CAccidentMasterRecset::DeleteMaster(const QString& name)
{
    return m_Connection.Execute(
        CSqlStatement("DELETE FROM Accident_Master WHERE Accident_Name=").Text(name));
}

bool CAccidentMasterRecset::InsertDetails(const CAccidentHistoryDetailsInfo& d, int* newId)
{
    // The value order below must follow this column list exactly. ID is left out, and Execute is
    // told its name so it can report the new key through newId.
    CSqlStatement s("INSERT INTO Accident_History (Accident_ID,Fatality_1,Fatality_2,"
                    "Fatality_3,Other_Fatality,Person_Exposed,Weight_1,Weight_2,Weight_3,"
                    "OtherFatalityWeight,Name) VALUES( ");
    s.Int(d.Accident_ID).Sql(", ").Int(d.Fatality_1).Sql(", ").Int(d.Fatality_2).Sql(", ");
    s.Int(d.Fatality_3).Sql(", ").Int(d.Other_Fatality).Sql(",").Int(d.Person_Exposed).Sql(",");
    // Counts go in as integers, while the four weights pass through Weight so they are stored as
    // their fixed-point text reads.
    Weight(s, d.Weight_1).Sql(",");
    Weight(s, d.Weight_2).Sql(",");
    Weight(s, d.Weight_3).Sql(",");
    Weight(s, d.OtherFatalityWeight).Sql(",").Text(d.Name).Sql(")");
    return m_Connection.Execute(s, newId, "ID");
}

bool CAccidentMasterRecset::SelectDetailsOfMaster(CAccidentHistoryDetailsInfoList& list,
                                                  int accidentId)
{
    return SelectRows<CAccidentDetailsRs>(m_Connection, list,
                                          CAccidentDetailsRs::Columns.SelectFrom("Accident_History")
                                              .Sql(" where Accident_ID = ")
                                              .Int(accidentId));
}

bool CAccidentMasterRecset::SelectDetails(CAccidentHistoryDetailsInfoList& list, int id)
{
    return SelectRows<CAccidentDetailsRs>(
        m_Connection, list,
        CAccidentDetailsRs::Columns.SelectFrom("Accident_History").Sql(" where ID = ").Int(id));
}

bool CAccidentMasterRecset::UpdateDetails(const CAccidentHistoryDetailsInfo& d, int id)
{
    // Rewrites the four counts, Person_Exposed and the four weights. Accident_ID and Name are
    // never in the SET list, so they keep their recorded values.
    CSqlStatement s("UPDATE Accident_History SET Fatality_1 = ");
    s.Int(d.Fatality_1).Sql(",Fatality_2 = ").Int(d.Fatality_2).Sql(",Fatality_3 = ");
    s.Int(d.Fatality_3).Sql(",Other_Fatality = ").Int(d.Other_Fatality);
    s.Sql(",Person_Exposed = ").Int(d.Person_Exposed).Sql(",Weight_1 = ");
    Weight(s, d.Weight_1).Sql(",Weight_2 = ");
    Weight(s, d.Weight_2).Sql(",Weight_3  = ");
    Weight(s, d.Weight_3).Sql(",OtherFatalityWeight  = ");
    Weight(s, d.OtherFatalityWeight).Sql("  WHERE ID =").Int(id);
    return m_Connection.Execute(s);
}

bool CAccidentMasterRecset::DeleteDetails(int id)
{
    return m_Connection.Execute(
        CSqlStatement("DELETE FROM Accident_History WHERE ID=").Sql(" ").Int(id));
}
