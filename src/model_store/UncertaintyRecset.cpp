/*
 * Reads and writes table Uncertainty. Item_ID holds a Haz_ID for hazard fields and an Event_ID
 * otherwise, so every condition pairs an item test with a FieldsIn test. Conditions are appended
 * through Where callbacks, which Delete and Select share. Set checks the distribution, deletes the
 * old row for that item and field, then inserts the new one. Select reads rows raw and then
 * translates their names, and fails as a whole on any name it does not know. OrUnknownField brings
 * rows with unknown fields into the same select so that they hit that failure.
 */
#include "model_store/UncertaintyRecset.h"

#include "common/Prompter.h"
#include "model_store/ColumnList.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/RecordBinding.h"
#include "model_store/SqlText.h"
#include "model_store/SystemRecset.h"

#include <cmath>

using namespace SqlValue;

namespace
{

// A row as stored, before its names are understood.
struct StoredRow
{
    int id = 0;
    int itemId = 0;
    QString field;
    QString distribution;
    double parameters[3] = {0.0, 0.0, 0.0};
};

// ReadRow looks each column up by name here, and Select asks for Columns.Count values per row, so
// this list is the one source of the columns read.
constexpr CColumnList<7> Columns{{"Unc_ID", "Item_ID", "Unc_Field", "Unc_Distribution",
                                  "Unc_Param1", "Unc_Param2", "Unc_Param3"}};

template <class Row> StoredRow ReadRow(const Row& q)
{
    StoredRow row;
    CRecordBinding::Take(q, Columns["Unc_ID"], row.id);
    CRecordBinding::Take(q, Columns["Item_ID"], row.itemId);
    CRecordBinding::Take(q, Columns["Unc_Field"], row.field);
    CRecordBinding::Take(q, Columns["Unc_Distribution"], row.distribution);
    CRecordBinding::Take(q, Columns["Unc_Param1"], row.parameters[0]);
    CRecordBinding::Take(q, Columns["Unc_Param2"], row.parameters[1]);
    CRecordBinding::Take(q, Columns["Unc_Param3"], row.parameters[2]);
    return row;
}

// Parameters keep every bit: the exchange format writes them back as they were read.
QString Number(double value)
{
    // Seventeen significant digits are enough for any double to read back unchanged; 0.1 is
    // written as "0.10000000000000001".
    return QString::number(value, 'g', 17);
}
} // namespace

QString CUncertaintyRecset::FieldsIn(bool hazard)
{
    QStringList names;
    for (int i = 0; i < CUncertainty::FieldCount; ++i)
    {
        const auto field = CUncertainty::Field(i);
        if (CUncertainty::IsHazardField(field) == hazard)
            names.append(u'\'' + CUncertainty::FieldName(field) + u'\'');
    }
    // FieldsIn(true) gives "Unc_Field IN ('rate','duration')", and false gives the other four
    // names. The names are fixed, so they are written straight into the text.
    return QStringLiteral("Unc_Field IN (") + names.join(u',') + u')';
}

bool CUncertaintyRecset::Set(const CUncertainty& row)
{
    // The check comes before Remove, so a refused distribution leaves the stored row as it was.
    const QString fault = row.Fault();
    if (!fault.isEmpty())
    {
        // Not a database failure: the store's message would only mislead.
        CPrompter::Message(fault, CPrompter::Icon::Error);
        return false;
    }
    // Deleting first keeps at most one row per item and field. The delete and the insert are two
    // separate statements.
    if (!Remove(row.Item_ID, row.Unc_Field))
        return false;
    const CDistribution& d = row.Distribution;
    CSqlStatement insert("INSERT INTO Uncertainty (Item_ID, Unc_Field, Unc_Distribution, "
                         "Unc_Param1, Unc_Param2, Unc_Param3) VALUES (");
    insert.Int(row.Item_ID)
        .Sql(",")
        .Text(CUncertainty::FieldName(row.Unc_Field))
        .Sql(",")
        .Text(CDistribution::KindName(d.GetKind()));
    for (int i = 0; i < 3; ++i)
        insert.Sql(",").Real(d.Parameter(i), Number(d.Parameter(i)));
    return m_Connection.Execute(insert.Sql(")"));
}

bool CUncertaintyRecset::Remove(int itemId, CUncertainty::Field field)
{
    // The item number alone does not tell a hazard from an event, so the field name decides which
    // one is meant.
    return Delete(
        [&](CSqlStatement& s) {
            s.Sql("Item_ID = ")
                .Int(itemId)
                .Sql(" AND Unc_Field = ")
                .Text(CUncertainty::FieldName(field));
        });
}

bool CUncertaintyRecset::RemoveOfItem(int itemId, bool hazard)
{
    // Restricting to the hazard or event field set keeps an item of the other kind that has the
    // same number untouched.
    return Delete([&](CSqlStatement& s)
                  { s.Sql("Item_ID = ").Int(itemId).Sql(" AND " + FieldsIn(hazard)); });
}

bool CUncertaintyRecset::RemoveOfHazard(int hazId)
{
    return Delete([hazId](CSqlStatement& s) { OfHazard(s, hazId); });
}

bool CUncertaintyRecset::Delete(const Where& where)
{
    CSqlStatement statement("DELETE FROM Uncertainty WHERE ");
    where(statement);
    return m_Connection.Execute(statement);
}

void CUncertaintyRecset::OfHazard(CSqlStatement& s, int hazId)
{
    // For hazId 7 this gives "(Unc_Field IN ('rate','duration') AND Item_ID = 7) OR (Unc_Field IN
    // (...) AND Item_ID IN (SELECT Event_ID FROM Event WHERE Haz_ID = 7))".
    s.Sql("(" + FieldsIn(true) + " AND Item_ID = ")
        .Int(hazId)
        .Sql(") OR (" + FieldsIn(false) +
             " AND Item_ID IN (SELECT Event_ID FROM Event WHERE Haz_ID = ")
        .Int(hazId)
        .Sql("))");
}

bool CUncertaintyRecset::SelectOfSystem(CUncertaintyList& list, int sysId)
{
    // The subquery is left without its closing parenthesis; each place that uses it closes it.
    const QString hazards = QStringLiteral("SELECT Haz_ID FROM Hazard WHERE System_ID = ");
    return Select(list,
                  [&](CSqlStatement& s)
                  {
                      s.Sql("(" + FieldsIn(true) + " AND Item_ID IN (" + hazards)
                          .Int(sysId)
                          .Sql(")) OR (" + FieldsIn(false) +
                               " AND Item_ID IN (SELECT Event_ID FROM Event WHERE Haz_ID IN (" +
                               hazards)
                          .Int(sysId)
                          .Sql(")))");
                      // A row with an unknown field cannot say whether its item is a hazard or an
                      // event. So both the system's hazards and their events are accepted for it.
                      OrUnknownField(s,
                                     [&](CSqlStatement& items)
                                     {
                                         items.Sql(hazards).Int(sysId).Sql(
                                             ") OR Item_ID IN (SELECT Event_ID FROM Event WHERE "
                                             "Haz_ID IN (" +
                                             hazards);
                                         items.Int(sysId).Sql(")");
                                     });
                  });
}

bool CUncertaintyRecset::SelectOfSystemAndParts(CUncertaintyList& list, int sysId)
{
    // This picks the hazards of the row itself and of every row in Part, a table defined only by
    // the head passed below.
    const auto hazards = [sysId](CSqlStatement& s)
    {
        s.Sql(QStringLiteral("SELECT Haz_ID FROM Hazard WHERE System_ID = "))
            .Int(sysId)
            .Sql(QStringLiteral(" OR System_ID IN (SELECT Sys_ID FROM Part)"));
    };
    return Select(
        list,
        [&](CSqlStatement& s)
        {
            s.Sql("(" + FieldsIn(true) + " AND Item_ID IN (");
            hazards(s);
            s.Sql(")) OR (" + FieldsIn(false) +
                  " AND Item_ID IN (SELECT Event_ID FROM Event WHERE Haz_ID IN (");
            hazards(s);
            s.Sql(")))");
            OrUnknownField(s,
                           [&](CSqlStatement& items)
                           {
                               hazards(items);
                               items.Sql(") OR Item_ID IN (SELECT Event_ID FROM Event WHERE "
                                         "Haz_ID IN (");
                               hazards(items);
                               items.Sql(")");
                           });
        },
        CSystemRecset::LivePartsTable(sysId));
}

bool CUncertaintyRecset::SelectOfHazard(CUncertaintyList& list, int hazId)
{
    return Select(list,
                  [hazId](CSqlStatement& s)
                  {
                      OfHazard(s, hazId);
                      OrUnknownField(s,
                                     [hazId](CSqlStatement& items)
                                     {
                                         // This continues "Item_ID IN (", giving "7) OR Item_ID IN
                                         // (SELECT Event_ID FROM Event WHERE Haz_ID = 7". The one
                                         // parenthesis left open is closed by OrUnknownField.
                                         items.Int(hazId).Sql(
                                             ") OR Item_ID IN (SELECT Event_ID FROM Event WHERE "
                                             "Haz_ID = ");
                                         items.Int(hazId);
                                     });
                  });
}

void CUncertaintyRecset::OrUnknownField(CSqlStatement& s, const Where& items)
{
    // A row of a field this program does not know is read too, so that it is refused by place
    // rather than passed over.
    s.Sql(" OR ((Unc_Field IS NULL OR NOT (" + FieldsIn(true) + " OR " + FieldsIn(false) +
          ")) AND (Item_ID IN (");
    // The callback must leave exactly one parenthesis open; the ")))" closes it together with the
    // two opened above.
    items(s);
    s.Sql(")))");
}

bool CUncertaintyRecset::Select(CUncertaintyList& list, const Where& where,
                                const CSqlStatement& head)
{
    QList<StoredRow> rows;
    CSqlStatement statement = head;
    statement.Sql(Columns.SelectFrom("Uncertainty").Written() + QStringLiteral(" WHERE "));
    where(statement);
    // Rows are read in full before any name is checked, so a fault is reported only after the
    // statement has succeeded.
    if (!m_Connection.Select(statement, Columns.Count, rows,
                             [](const auto& row) { return ReadRow(row); }))
        return false;
    // Another program may have written the file: a name this program does not know is a fault,
    // never a distribution quietly dropped.
    for (const StoredRow& stored : rows)
    {
        CUncertainty row;
        CDistribution::Kind kind{};
        // Rows go onto the end of list without clearing it. On an unknown name the rows appended
        // so far remain in list, and false is returned.
        if (!CUncertainty::FieldFromName(stored.field, row.Unc_Field) ||
            !CDistribution::KindFromName(stored.distribution, kind))
        {
            CDatabaseConnection::ShowError(
                QStringLiteral("Uncertainty row %1 names an unknown field or distribution (%2, %3)")
                    .arg(stored.id)
                    .arg(stored.field, stored.distribution));
            return false;
        }
        row.Unc_ID = stored.id;
        row.Item_ID = stored.itemId;
        // The parameters are taken as stored; Fault is checked only when Set writes a row.
        row.Distribution =
            CDistribution(kind, stored.parameters[0], stored.parameters[1], stored.parameters[2]);
        list.append(row);
    }
    return true;
}
