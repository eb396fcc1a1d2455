/*
 * Reads and writes a system's fault trees: Fault_Tree rows, the FT_Node rows that make them up,
 * and FT_Link rows that tie a tree to a hazard's rate or an event's yes-probability. Read fills
 * the object's trees, nodes and links for one system and its live parts, and refuses any row whose
 * distribution or link field names nothing known. WriteTrees and the single-row writes build
 * statement text with CSqlStatement, writing numbers at 17 significant digits. Links are kept
 * apart from trees: WriteLinks renumbers their items through maps from old to new hazard and event
 * ids, and StoreLinkedValue writes a value into the row a link names.
 */
#include "model_store/FaultTreeRows.h"

#include "common/Prompter.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"
#include "model_store/SystemRecset.h"

namespace
{
// Numbers keep every bit: a copy and the exchange format give them back as they were.
QString Number(double value)
{
    // Seventeen significant digits identify any double uniquely. For example, 0.1 is written
    // 0.10000000000000001 and reads back as the same double, where fewer digits could land on a
    // neighbouring value.
    return QString::number(value, 'g', 17);
}

void Real(CSqlStatement& s, double value)
{
    // The statement gets the value together with its 17-digit text.
    s.Real(value, Number(value));
}

void OptionalReal(CSqlStatement& s, const std::optional<double>& value)
{
    // An empty optional becomes SQL NULL, which Read turns back into an empty optional through
    // IsNull.
    if (value)
        Real(s, *value);
    else
        s.Sql(QStringLiteral("NULL"));
}

// A link row as stored, its field still a name, before ReadLinks checks it.
struct StoredLink
{
    int id = 0;
    int itemId = 0;
    QString field;
    QString tree;
};

bool ReadLinks(CModelDatabase& store, const CSqlStatement& statement,
               QList<CFaultTreeRows::Link>& links)
{
    QList<StoredLink> rows;
    // Column positions 1 to 4 follow LinksOf's select list: Link_ID, Item_ID, Link_Field,
    // Link_Tree.
    if (!store.Select(statement, 4, rows,
                      [](const auto& row)
                      {
                          StoredLink link;
                          CRecordBinding::Take(row, 1, link.id);
                          CRecordBinding::Take(row, 2, link.itemId);
                          CRecordBinding::Take(row, 3, link.field);
                          CRecordBinding::Take(row, 4, link.tree);
                          return link;
                      }))
        return false;
    for (const StoredLink& stored : rows)
    {
        CFaultTreeRows::Link link;
        // The field name must be known to CUncertainty and also be one that Linkable accepts.
        // Links appended before a refused one stay in links.
        if (!CUncertainty::FieldFromName(stored.field, link.field) ||
            !CFaultTreeRows::Linkable(link.field))
        {
            // Another program may have written the file: never a link quietly dropped.
            CDatabaseConnection::ShowError(
                QStringLiteral("Fault tree link %1 names an unknown field (%2)")
                    .arg(stored.id)
                    .arg(stored.field));
            return false;
        }
        link.id = stored.id;
        link.itemId = stored.itemId;
        link.tree = stored.tree;
        links.append(link);
    }
    return true;
}

// The links of the hazards that `hazards` admits (a condition over Hazard row h) and of their
// events. Driven by the links, each looked up by its item: a version with few links costs few
// lookups, however many events it has.
CSqlStatement LinksOf(CSqlStatement head, const std::function<void(CSqlStatement&)>& hazards)
{
    // A rate link names a Hazard row in Item_ID, and every other field an Event row, so each
    // branch looks its item up in its own table, with the hazard under the alias h.
    head.Sql(QStringLiteral("SELECT l.Link_ID, l.Item_ID, l.Link_Field, l.Link_Tree FROM FT_Link l "
                            "WHERE (l.Link_Field = 'rate' AND EXISTS (SELECT 1 FROM Hazard h "
                            "WHERE h.Haz_ID = l.Item_ID AND ("));
    // The callback appends its condition once per branch, so it must write the same text on each
    // call and refer to the hazard as h.
    hazards(head);
    head.Sql(QStringLiteral("))) OR (l.Link_Field <> 'rate' AND EXISTS (SELECT 1 FROM Event e "
                            "JOIN Hazard h ON h.Haz_ID = e.Haz_ID WHERE e.Event_ID = l.Item_ID "
                            "AND ("));
    hazards(head);
    // Links come back in Link_ID order.
    head.Sql(QStringLiteral("))) ORDER BY l.Link_ID"));
    return head;
}
} // namespace

bool CFaultTreeRows::Read(CModelDatabase& store, int sysId)
{
    // Trees go to a local list and join the member only after nodes and links are read. Nodes and
    // links are appended to their members as they go.
    QList<Tree> readTrees;
    if (!store.Select(CSqlStatement("SELECT FT_ID, FT_Name, FT_Description, FT_Top FROM "
                                    "Fault_Tree WHERE Sys_ID = ")
                          .Int(sysId)
                          .Sql(" ORDER BY FT_ID"),
                      4, readTrees,
                      [](const auto& row)
                      {
                          Tree t;
                          CRecordBinding::Take(row, 1, t.id);
                          CRecordBinding::Take(row, 2, t.name);
                          CRecordBinding::Take(row, 3, t.description);
                          CRecordBinding::Take(row, 4, t.top);
                          return t;
                      }))
        return false;
    // Each node with the distribution name it holds.
    QList<std::pair<Node, QString>> readNodes;
    // Fourteen columns, read below at positions 1 to 14 in this order.
    if (!store.Select(CSqlStatement("SELECT Node_ID, Node_Name, Node_Description, Node_Kind, "
                                    "Node_Min, Node_Inputs, Node_Probability, Node_Rate, "
                                    "Node_Exposure, Node_State, Node_Distribution, Node_Param1, "
                                    "Node_Param2, Node_Param3 FROM FT_Node WHERE Sys_ID = ")
                          .Int(sysId)
                          .Sql(" ORDER BY Node_ID"),
                      14, readNodes,
                      [](const auto& row)
                      {
                          Node n;
                          CRecordBinding::Take(row, 1, n.id);
                          CRecordBinding::Take(row, 2, n.name);
                          CRecordBinding::Take(row, 3, n.description);
                          CRecordBinding::Take(row, 4, n.kind);
                          CRecordBinding::Take(row, 5, n.min);
                          QString inputs;
                          CRecordBinding::Take(row, 6, inputs);
                          // Inputs are stored one per line. An empty text stays an empty list,
                          // since splitting "" would give one empty name.
                          if (!inputs.isEmpty())
                              n.inputs = inputs.split(u'\n');
                          CRecordBinding::Take(row, 7, n.probability);
                          // A NULL rate leaves n.rate empty rather than 0, and OptionalReal writes
                          // it back as NULL.
                          if (!CRecordBinding::IsNull(row, 8))
                          {
                              double rate = 0.0;
                              CRecordBinding::Take(row, 8, rate);
                              n.rate = rate;
                          }
                          CRecordBinding::Take(row, 9, n.exposure);
                          CRecordBinding::Take(row, 10, n.state);
                          QString distribution;
                          CRecordBinding::Take(row, 11, distribution);
                          CDistribution::Kind kind{};
                          // Parameters are read only for a known kind. The name travels beside the
                          // node so the loop below can tell no distribution (an empty name) from
                          // an unknown one.
                          if (CDistribution::KindFromName(distribution, kind))
                          {
                              double p[3] = {0.0, 0.0, 0.0};
                              for (int i = 0; i < 3; ++i)
                                  CRecordBinding::Take(row, 12 + i, p[i]);
                              n.distribution = CDistribution(kind, p[0], p[1], p[2]);
                          }
                          return std::pair{n, distribution};
                      }))
        return false;
    for (const auto& [node, distribution] : std::as_const(readNodes))
    {
        // An unknown name stops the read with an error; an empty one means the node has no
        // distribution.
        if (!node.distribution && !distribution.isEmpty())
        {
            // Another program may have written the file: never a distribution quietly dropped.
            CDatabaseConnection::ShowError(
                QStringLiteral("Fault tree event %1 names an unknown distribution (%2)")
                    .arg(node.name, distribution));
            return false;
        }
        nodes.append(node);
    }
    // The links of sysId's hazards and of its live parts' hazards, Part being the table
    // LivePartsTable defines ahead of the select.
    const CSqlStatement ofVersion = LinksOf(
        CSystemRecset::LivePartsTable(sysId),
        [sysId](CSqlStatement& s) {
            s.Sql("h.System_ID = ").Int(sysId).Sql(" OR h.System_ID IN (SELECT Sys_ID FROM Part)");
        });
    if (!ReadLinks(store, ofVersion, links))
        return false;
    // Reached only when every read succeeded.
    trees += readTrees;
    return true;
}

bool CFaultTreeRows::ReadLinksOfHazard(CModelDatabase& store, int hazId, QList<Link>& links)
{
    // An empty head: no Part table is needed when the condition is a single hazard id.
    return ReadLinks(
        store,
        LinksOf(CSqlStatement(), [hazId](CSqlStatement& s) { s.Sql("h.Haz_ID = ").Int(hazId); }),
        links);
}

bool CFaultTreeRows::WriteTrees(CModelDatabase& store, int sysId) const
{
    // Trees first, then nodes, stopping at the first failure. FT_ID and Node_ID are left out of
    // the inserts.
    for (const Tree& t : trees)
        if (!InsertTree(store, sysId, t))
            return false;
    for (const Node& n : nodes)
        if (!InsertNode(store, sysId, n))
            return false;
    return true;
}

namespace
{
// A distribution unfit for a probability is refused, as the Uncertainty table's are.
bool DistributionFits(const CFaultTreeRows::Node& n)
{
    // A node with no distribution always fits. Otherwise the distribution is judged as an
    // Uncertainty row on the Probability field would be, and a non-empty fault is shown with the
    // node's name.
    if (!n.distribution)
        return true;
    const QString fault =
        CUncertainty{0, 0, CUncertainty::Field::Probability, *n.distribution}.Fault();
    if (fault.isEmpty())
        return true;
    CPrompter::Message(n.name + QStringLiteral(": ") + fault, CPrompter::Icon::Error);
    return false;
}

// The node's values after its name, in the columns' order from Node_Description on.
void NodeValues(CSqlStatement& s, const CFaultTreeRows::Node& n, bool assignments)
{
    // Twelve names in the order of the values written below. With assignments, each value is
    // preceded by "Name = " for an UPDATE; without it, the values form the tail of an INSERT's
    // value list.
    static const char* const columns[] = {
        "Node_Description", "Node_Kind",  "Node_Min",          "Node_Inputs",
        "Node_Probability", "Node_Rate",  "Node_Exposure",     "Node_State",
        "Node_Distribution", "Node_Param1", "Node_Param2", "Node_Param3"};
    int column = 0;
    const auto next = [&]
    {
        // The separator goes before every value but the first, so each caller writes the one after
        // Node_Name itself.
        if (column > 0)
            s.Sql(", ");
        if (assignments)
            s.Sql(QLatin1String(columns[column]) + QStringLiteral(" = "));
        ++column;
    };
    next();
    s.Text(n.description);
    next();
    s.Text(n.kind);
    next();
    s.Int(n.min);
    next();
    s.Text(n.inputs.join(u'\n'));
    next();
    Real(s, n.probability);
    next();
    OptionalReal(s, n.rate);
    next();
    Real(s, n.exposure);
    next();
    s.Int(n.state ? 1 : 0);
    next();
    // Without a distribution, its name and all three parameters are NULL; with one, Parameter(0)
    // to Parameter(2) fill Node_Param1 to Node_Param3.
    if (n.distribution)
        s.Text(CDistribution::KindName(n.distribution->GetKind()));
    else
        s.Sql("NULL");
    for (int i = 0; i < 3; ++i)
    {
        next();
        if (n.distribution)
            Real(s, n.distribution->Parameter(i));
        else
            s.Sql("NULL");
    }
}
} // namespace

bool CFaultTreeRows::InsertTree(CModelDatabase& store, int sysId, const Tree& t)
{
    // FT_ID is left out, so the tree's own id is not written.
    return store.Execute(CSqlStatement("INSERT INTO Fault_Tree (Sys_ID, FT_Name, FT_Description, "
                                       "FT_Top) VALUES (")
                             .Int(sysId)
                             .Sql(", ")
                             .Text(t.name)
                             .Sql(", ")
                             .Text(t.description)
                             .Sql(", ")
                             .Text(t.top)
                             .Sql(")"));
}

bool CFaultTreeRows::UpdateTree(CModelDatabase& store, const Tree& t)
{
    return store.Execute(CSqlStatement("UPDATE Fault_Tree SET FT_Name = ")
                             .Text(t.name)
                             .Sql(", FT_Description = ")
                             .Text(t.description)
                             .Sql(", FT_Top = ")
                             .Text(t.top)
                             .Sql(" WHERE FT_ID = ")
                             .Int(t.id));
}

bool CFaultTreeRows::InsertNode(CModelDatabase& store, int sysId, const Node& n)
{
    // Checked before any statement is built, so an unfit distribution writes nothing.
    if (!DistributionFits(n))
        return false;
    CSqlStatement s("INSERT INTO FT_Node (Sys_ID, Node_Name, Node_Description, Node_Kind, "
                    "Node_Min, Node_Inputs, Node_Probability, Node_Rate, Node_Exposure, "
                    "Node_State, Node_Distribution, Node_Param1, Node_Param2, Node_Param3) "
                    "VALUES (");
    s.Int(sysId).Sql(", ").Text(n.name).Sql(", ");
    NodeValues(s, n, false);
    return store.Execute(s.Sql(")"));
}

bool CFaultTreeRows::UpdateNode(CModelDatabase& store, const Node& n)
{
    if (!DistributionFits(n))
        return false;
    CSqlStatement s("UPDATE FT_Node SET Node_Name = ");
    s.Text(n.name).Sql(", ");
    NodeValues(s, n, true);
    return store.Execute(s.Sql(" WHERE Node_ID = ").Int(n.id));
}

bool CFaultTreeRows::DeleteRow(CModelDatabase& store, const QString& table, int id)
{
    // The key column follows the table name: any name other than Fault_Tree or FT_Node takes
    // Link_ID. The table name goes into the text as given.
    const QString column = table == QLatin1String("Fault_Tree") ? QStringLiteral("FT_ID")
                           : table == QLatin1String("FT_Node")  ? QStringLiteral("Node_ID")
                                                                : QStringLiteral("Link_ID");
    return store.Execute(
        CSqlStatement("DELETE FROM " + table + " WHERE " + column + " = ").Int(id));
}

bool CFaultTreeRows::UpdateLinkTree(CModelDatabase& store, int linkId, const QString& tree)
{
    return store.Execute(CSqlStatement("UPDATE FT_Link SET Link_Tree = ")
                             .Text(tree)
                             .Sql(" WHERE Link_ID = ")
                             .Int(linkId));
}

bool CFaultTreeRows::WriteLink(CModelDatabase& store, const Link& link)
{
    return store.Execute(CSqlStatement("INSERT INTO FT_Link (Item_ID, Link_Field, Link_Tree) "
                                       "VALUES (")
                             .Int(link.itemId)
                             .Sql(", ")
                             .Text(CUncertainty::FieldName(link.field))
                             .Sql(", ")
                             .Text(link.tree)
                             .Sql(")"));
}

bool CFaultTreeRows::WriteLinks(CModelDatabase& store, const QList<Link>& links,
                                const QHash<int, int>& hazards, const QHash<int, int>& events)
{
    // Each link is a copy, so its itemId can be renumbered without touching the list. If hazard 7
    // maps to 31, a rate link with itemId 7 is written with 31.
    for (Link link : links)
    {
        const QHash<int, int>& items = link.field == CUncertainty::Field::Rate ? hazards : events;
        const auto found = items.constFind(link.itemId);
        // Items missing from their map are skipped, not treated as an error.
        if (found == items.cend())
            continue;
        link.itemId = *found;
        if (!WriteLink(store, link))
            return false;
    }
    return true;
}

bool CFaultTreeRows::DeleteTreesOf(CModelDatabase& store, int sysId)
{
    // The node delete runs only if the tree delete succeeded; links are not touched.
    return store.Execute(CSqlStatement("DELETE FROM Fault_Tree WHERE Sys_ID = ").Int(sysId)) &&
           store.Execute(CSqlStatement("DELETE FROM FT_Node WHERE Sys_ID = ").Int(sysId));
}

bool CFaultTreeRows::DeleteLinksOfHazard(CModelDatabase& store, int hazId)
{
    // Removes the rate links of the hazard itself and every other link of its events, matched by
    // Event_ID in table Event.
    return store.Execute(CSqlStatement("DELETE FROM FT_Link WHERE (Link_Field = 'rate' AND "
                                       "Item_ID = ")
                             .Int(hazId)
                             .Sql(") OR (Link_Field <> 'rate' AND Item_ID IN (SELECT Event_ID "
                                  "FROM Event WHERE Haz_ID = ")
                             .Int(hazId)
                             .Sql("))"));
}

bool CFaultTreeRows::DeleteLinksOfEvent(CModelDatabase& store, int eventId)
{
    return store.Execute(
        CSqlStatement("DELETE FROM FT_Link WHERE Link_Field <> 'rate' AND Item_ID = ")
            .Int(eventId));
}

bool CFaultTreeRows::StoreLinkedValue(CModelDatabase& store, const Link& link, double value)
{
    // A rate link writes the hazard's rate; any other field is written as the event's
    // yes-probability, at 17 significant digits.
    CSqlStatement s(link.field == CUncertainty::Field::Rate
                        ? "UPDATE Hazard SET Haz_Rate = "
                        : "UPDATE Event SET Event_YesProbability = ");
    Real(s, value);
    s.Sql(link.field == CUncertainty::Field::Rate ? " WHERE Haz_ID = " : " WHERE Event_ID = ")
        .Int(link.itemId);
    return store.Execute(s);
}
