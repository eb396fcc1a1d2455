#pragma once

#include "event_tree_views/FaultTreeLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class CFaultTreeModel;
class CFaultTreeResult;
class CFaultTreeRows;
class CLoadedVersion;
class CReportDocument;

// The risk assessment report's section "Fault Trees": for each tree a hazard's rate or an
// event's Yes probability of the version comes from, what takes its number, its picture (its
// page and those of its transfers), its top probability, its leading cut sets and each basic
// event's importance.
class CFaultTreeReportSection
{
public:
    static inline const QString Heading = QStringLiteral("Fault Trees");
    static constexpr int PageBudget = 24;  // boxes a picture's page holds, about
    static constexpr int MaxPictures = 8;  // pages of one tree in the document
    static constexpr int PictureDpi = 192; // twice the screen's, for print
    static constexpr size_t ListedCutSets = 20;

    // Writes the section at the end of doc; nothing when no number is linked. False with the
    // reason when a picture cannot go into the document.
    static bool Write(CReportDocument& doc, const CLoadedVersion& loaded, QString* error);

    // The trees the links name, in the version's order of trees (a tree no row has, last).
    static QStringList LinkedTrees(const CFaultTreeRows& rows);
    // What a linked number says beside it: "from fault tree T".
    static QString FromTree(const QString& tree);
    // The pages drawn of a tree: its own, then those its transfers open, breadth first, at most
    // MaxPictures.
    static std::vector<CFaultTreeLayout> Pages(const CFaultTreeRows& rows, const QString& tree);

    static QStringList CutSetHeadings();
    static QList<QStringList> CutSetRows(const CFaultTreeModel& model,
                                         const CFaultTreeResult& result);
    // The basic events by Fussell-Vesely importance, the largest first.
    static QStringList ImportanceHeadings();
    static QList<QStringList> ImportanceRows(const CFaultTreeModel& model,
                                             const CFaultTreeResult& result);
};
