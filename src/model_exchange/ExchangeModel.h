#pragma once

#include "model_store/FaultTreeRows.h"
#include "model_store/HazardLogRows.h"
#include "model_store/Uncertainty.h"

#include <QList>
#include <QString>

// One system version as the exchange formats carry it: the System row, its live subsystems and
// functions in the run's order, and its live hazards in the run's order, each with its live
// event tree as a flat list of nodes (parents before children). No identifiers of any database.
class CExchangeModel
{
public:
    // The texts and numbers of a System row (the system itself, a subsystem or a function).
    struct Row
    {
        int type = 0;    // SystemType
        int parent = -1; // parts: index of the parent part, -1 for the system itself
        QString name;
        QString title;
        QString analyst;
        QString approvedBy;
        double aspl = 0.0;
        QString units;
        QString costUnits;
        QString description;
        QString notes;
        QString referenceDocuments;
    };

    struct Node
    {
        int parent = -1; // index in the hazard's node list; -1 for the root
        int branch = 0;  // ParentAction of the node under its parent
        bool accident = false;
        int number = 0; // accidents: k, the place in the run's numbering within the hazard
        QString name;
        QString title;
        QString analyst;
        QString approvedBy;
        QString description;
        double probability = 0.0; // Event_YesProbability
        double interaction = 0.0; // N
        float cost = 0.0f;        // S, single precision as the record holds it
        // Distributions on the numbers above (yesProbability or probability, interaction,
        // cost); their Item_ID is not used.
        CUncertaintyList uncertainties;
        QString yesProbabilityFaultTree; // the tree the Yes probability comes from (empty: none)
    };

    struct Hazard
    {
        int owner = -1; // index of the owning part; -1 for the system itself
        QString name;
        QString title;
        QString analyst;
        QString approvedBy;
        double rate = 0.0;     // HR
        double duration = 0.0; // D
        QString notes;
        QString mitigation;
        QString validation;
        bool standard = false; // the standard tree whose accidents carry their own probabilities
        QList<Node> nodes;     // parents before children
        CUncertaintyList uncertainties; // on rate and duration; their Item_ID is not used
        QString rateFaultTree;          // the tree HR comes from (empty: none)
        CHazardLogRows::Entry log;      // status, owner, measures, closing
    };

    // The newest version the writer writes; version 1 (before distributions), 2 (before fault
    // trees) and 3 (before the hazard log) are still read. A model whose hazards are all Open
    // with nothing else in their log is written as version HazardLogFormatVersion - 1, as before
    // the hazard log, so that its file stays the same.
    static constexpr int FormatVersion = 4;
    static constexpr int HazardLogFormatVersion = 4;
    static constexpr int OldestFormatVersion = 1;
    // The deepest trees the program's walks and pictures are built for: events on one path, and
    // levels of subsystems and functions below the system.
    static constexpr int MaxTreeDepth = 500;
    static constexpr int MaxPartDepth = 100;

    Row system;
    QList<Row> parts; // depth first, each after its parent
    QList<Hazard> hazards;
    // The version's fault trees and their gates and events (no links, no identifiers).
    CFaultTreeRows faultTrees;

    // Whether any hazard has a hazard log beyond Open (the file then needs version 4).
    bool HasHazardLog() const
    {
        for (const Hazard& hazard : hazards)
        {
            if (!hazard.log.IsEmpty())
                return true;
        }
        return false;
    }
};
