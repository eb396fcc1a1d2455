#pragma once

#include "model_store/Distribution.h"
#include "model_store/Uncertainty.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CModelDatabase;

// The fault trees of one system version as stored (tables Fault_Tree and FT_Node, on the
// version's System row) and the links of its hazards and events to them (FT_Link). Gates, basic
// events and house events are nodes of the version, named once however many gates take them;
// a gate names its inputs and a tree its top gate, so a copy carries them without renumbering.
class CFaultTreeRows
{
public:
    struct Tree
    {
        int id = 0;
        QString name;
        QString description;
        QString top; // the name of its top gate
    };
    struct Node
    {
        int id = 0;
        QString name;
        QString description;
        // "and", "or", "atleast", "not", "xor", "nand", "nor"; "basic", "house".
        QString kind;
        int min = 0;        // k of an atleast gate
        QStringList inputs; // a gate's, by name
        // A basic event's probability, or its rate per hour with its exposure time in hours
        // (rate set): p = 1 - exp(-rate * exposure).
        double probability = 0.0;
        std::optional<double> rate;
        double exposure = 0.0;
        bool state = false; // a house event's
        // The distribution of a basic event's probability.
        std::optional<CDistribution> distribution;

        bool IsGate() const { return kind != Basic && kind != House; }
    };
    // A hazard's rate (field Rate, item its Haz_ID) or an event's Yes probability
    // (YesProbability, its Event_ID) from the top of a tree of the version.
    struct Link
    {
        int id = 0;
        int itemId = 0;
        CUncertainty::Field field = CUncertainty::Field::Rate;
        QString tree;
    };

    static inline const QString Basic = QStringLiteral("basic");
    static inline const QString House = QStringLiteral("house");
    // The gate kinds a node may have, as stored and as the exchange format spells them.
    static const QStringList& GateKinds()
    {
        static const QStringList kinds = {QStringLiteral("and"),     QStringLiteral("or"),
                                          QStringLiteral("atleast"), QStringLiteral("not"),
                                          QStringLiteral("xor"),     QStringLiteral("nand"),
                                          QStringLiteral("nor")};
        return kinds;
    }
    // Whether a link may stand on that field.
    static bool Linkable(CUncertainty::Field field)
    {
        return field == CUncertainty::Field::Rate || field == CUncertainty::Field::YesProbability;
    }

    QList<Tree> trees; // in identifier order
    QList<Node> nodes;
    QList<Link> links;

    bool IsEmpty() const { return trees.isEmpty() && nodes.isEmpty() && links.isEmpty(); }

    // Reads the trees and nodes of System row sysId and the links of the hazards of that row
    // and of its live parts, and of their events. Appends to what this holds.
    bool Read(CModelDatabase& store, int sysId);
    // The links of one hazard and of its events.
    static bool ReadLinksOfHazard(CModelDatabase& store, int hazId, QList<Link>& links);

    // Writes the trees and nodes as the System row sysId's, in a writing transaction.
    bool WriteTrees(CModelDatabase& store, int sysId) const;
    // Writes links, each for the item the map gives its source item (hazards for a rate,
    // events for a Yes probability); a link whose item is not mapped is left out.
    static bool WriteLinks(CModelDatabase& store, const QList<Link>& links,
                           const QHash<int, int>& hazards, const QHash<int, int>& events);
    static bool WriteLink(CModelDatabase& store, const Link& link);

    // One row at a time, by identifier (a change of one tree within its version).
    static bool InsertTree(CModelDatabase& store, int sysId, const Tree& tree);
    static bool UpdateTree(CModelDatabase& store, const Tree& tree);
    static bool InsertNode(CModelDatabase& store, int sysId, const Node& node);
    static bool UpdateNode(CModelDatabase& store, const Node& node);
    static bool UpdateLinkTree(CModelDatabase& store, int linkId, const QString& tree);
    // Removes row id of table Fault_Tree, FT_Node or FT_Link.
    static bool DeleteRow(CModelDatabase& store, const QString& table, int id);

    // Removes the trees and nodes of System row sysId.
    static bool DeleteTreesOf(CModelDatabase& store, int sysId);
    // Removes the links of a hazard and of its events, or of one event.
    static bool DeleteLinksOfHazard(CModelDatabase& store, int hazId);
    static bool DeleteLinksOfEvent(CModelDatabase& store, int eventId);
    // Stores the value a link worked out as its item's number (the last computed value,
    // which a program without the link runs with).
    static bool StoreLinkedValue(CModelDatabase& store, const Link& link, double value);
};
