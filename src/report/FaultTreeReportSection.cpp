/*
 * Writes the report's fault tree section. Write collects the trees that hazard rates or event Yes
 * probabilities are linked to, and for each one WriteTree types its heading, description and
 * users, runs the analysis, draws its pages as centred pictures, and then lists the top figures,
 * the leading cut sets and the importance table. LinkedTrees, Pages and the heading and row
 * builders take no document, so they return the section's order, pages and table texts on their
 * own. A picture that cannot be inserted stops the whole section through the shared pictureFailed
 * flag, while an analysis fault only replaces that tree's figures with its message.
 */
#include "report/FaultTreeReportSection.h"

#include "common/NumberText.h"
#include "event_tree_views/FaultTreeNames.h"
#include "event_tree_views/FaultTreePicture.h"
#include "model_store/FaultTreeRows.h"
#include "report/ListTable.h"
#include "report/ReportDocument.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/FaultTreeModel.h"
#include "risk_analysis/LoadedVersion.h"

#include <QSet>

#include <algorithm>

namespace
{
// What takes the tree's number: "H1 = Overspeed: hazard rate", "H2 = Fire: Yes probability of
// Smoke detected".
QStringList UsersOf(const CLoadedVersion& loaded, const QString& tree)
{
    QStringList users;
    const QList<CLoadedVersion::Hazard>& hazards = loaded.Hazards();
    // A hazard can add several lines: one if its rate is linked to the tree, and one for each
    // linked event node of its event tree.
    for (qsizetype h = 0; h < hazards.size(); ++h)
    {
        const CLoadedVersion::Hazard& hazard = hazards[h];
        const QString label =
            CLoadedVersion::HazardLabel(int(h) + 1) + QStringLiteral(" = ") + hazard.row.Haz_Name;
        if (loaded.LinkedTree(CUncertainty::Field::Rate, hazard.row.Haz_ID) == tree)
            users << label + QStringLiteral(": hazard rate");
        for (const CEventTreeNode& node : hazard.tree)
        {
            // Nodes with a nonzero DeleteFlag are skipped, so a deleted event's link is not
            // reported.
            if (node.DeleteFlag == 0 &&
                loaded.LinkedTree(CUncertainty::Field::YesProbability, node.event.Event_ID) == tree)
                users << label + QStringLiteral(": Yes probability of ") + node.event.Event_Name;
        }
    }
    return users;
}

// Types one tree's part at the document's end. When a picture fails, it sets pictureFailed, fills
// error and returns with the part unfinished.
void WriteTree(CReportDocument& doc, const CLoadedVersion& loaded, const CFaultTreeRows::Tree& tree,
               bool& pictureFailed, QString* error)
{
    doc.TypeHeading(QStringLiteral("Fault tree %1").arg(tree.name), 12);
    if (!tree.description.isEmpty())
    {
        doc.TypeText(tree.description);
        doc.TypeParagraphs(2);
    }
    // Each user gets its own line. With no users, only the blank paragraph below separates the
    // heading from the pictures.
    for (const QString& user : UsersOf(loaded, tree.name))
    {
        doc.TypeText(QStringLiteral("Used for ") + user);
        doc.TypeParagraphs(1);
    }
    doc.TypeParagraphs(1);

    // The figures first: the pictures show the top's probability.
    const CFaultTreeModel& model = loaded.FaultTrees();
    const int index = model.TreeIndex(tree.name);
    CFaultTreeResult result;
    // The version's fault tree fault takes precedence over a missing tree. Either one leaves
    // result not done, and later its message replaces the figures and tables.
    if (!loaded.FaultTreeFault().isEmpty())
    {
        result.Outcome = CFaultTreeResult::Status::Fault;
        result.Message = loaded.FaultTreeFault();
    }
    else if (index < 0)
    {
        result.Outcome = CFaultTreeResult::Status::Fault;
        result.Message = QStringLiteral("There is no fault tree %1.").arg(tree.name);
    }
    else
    {
        CFaultTreeOptions options;
        options.ListedCutSets = CFaultTreeReportSection::ListedCutSets;
        result = CFaultTreeAnalysis::RunTree(model, index, options);
    }
    // Only the top event gets a value, and only when the analysis is done. The pictures are
    // rendered with this map, so a failed run draws them without the top's probability.
    QHash<QString, double> values;
    if (result.Done())
        values.insert(tree.top, result.Probability);

    const std::vector<CFaultTreeLayout> pages =
        CFaultTreeReportSection::Pages(loaded.FaultTreeRows(), tree.name);
    // Pages after the first are transfers, each titled with its own top. pictureFailed is shared
    // by all trees, so once it is set no more pages are drawn.
    for (size_t p = 0; p < pages.size() && !pictureFailed; ++p)
    {
        if (p > 0)
        {
            doc.TypeText(QStringLiteral("Transfer %1").arg(pages[p].Top()));
            doc.TypeParagraphs(1);
        }
        doc.SetAlignment(CDocParagraph::Alignment::Center);
        QString reason;
        const QImage picture =
            CFaultTreePicture::Render(pages[p], values, CFaultTreeReportSection::PictureDpi);
        if (!doc.InsertPicture(picture, &reason))
        {
            pictureFailed = true;
            if (error)
                *error = QStringLiteral("Unable to put the picture of fault tree %1 into the "
                                        "document: %2")
                             .arg(tree.name, reason);
            return;
        }
        doc.TypeParagraphs(1);
        // Alignment returns to left after each picture, so the text that follows is not centred.
        doc.SetAlignment(CDocParagraph::Alignment::Left);
    }
    const qsizetype shown = qsizetype(pages.size());
    // Pages stops at MaxPictures, so a count equal to it means the cap was reached, and the note
    // points to the window for any further transfers.
    if (shown == CFaultTreeReportSection::MaxPictures)
    {
        doc.TypeText(QStringLiteral("Further transfers are drawn in the fault tree's window."));
        doc.TypeParagraphs(1);
    }
    doc.TypeParagraphs(1);

    // A failed analysis still shows its pictures, but it ends the tree here with the message and
    // no tables.
    if (!result.Done())
    {
        doc.TypeText(QStringLiteral("The fault tree could not be worked out: ") + result.Message);
        doc.TypeParagraphs(2);
        return;
    }
    doc.TypeText(QStringLiteral("Top event probability: ") + FormatScientific(result.Probability));
    doc.TypeParagraphs(1);
    // With 12 cut sets of up to order 3, for example, this reads "Minimal cut sets: 12 (largest
    // order 3); …".
    doc.TypeText(QStringLiteral("Minimal cut sets: %1 (largest order %2); rare-event "
                                "approximation %3, min-cut upper bound %4")
                     .arg(result.CutSetCount)
                     .arg(result.MaxOrder)
                     .arg(FormatScientific(result.RareEvent), FormatScientific(result.Mcub)));
    doc.TypeParagraphs(2);

    doc.TypeHeading(QStringLiteral("Leading cut sets"), 10);
    // At most ListedCutSets rows. The widths give the Events column most of the line.
    const QList<QStringList> cutSets = CFaultTreeReportSection::CutSetRows(model, result);
    if (cutSets.isEmpty())
        doc.TypeText(QStringLiteral("No cut sets."));
    else
        CListTable::Write(doc, CFaultTreeReportSection::CutSetHeadings(), cutSets, {36, 64, 368},
                          false);
    // Moves past the table or the one-line text, so the next paragraphs follow it.
    doc.GoToEnd();
    doc.TypeParagraphs(2);

    doc.TypeHeading(QStringLiteral("Importance"), 10);
    // Rows come sorted by Fussell-Vesely, the largest first. The first column is wider to hold
    // event names.
    const QList<QStringList> importance = CFaultTreeReportSection::ImportanceRows(model, result);
    if (importance.isEmpty())
        doc.TypeText(QStringLiteral("No basic events."));
    else
        CListTable::Write(doc, CFaultTreeReportSection::ImportanceHeadings(), importance,
                          {148, 64, 64, 64, 64, 64}, false);
    doc.GoToEnd();
    doc.TypeParagraphs(1);
}
} // namespace

QString CFaultTreeReportSection::FromTree(const QString& tree)
{
    return QStringLiteral("from fault tree ") + tree;
}

// QSet::remove returns true only the first time a name is removed, so a tree name repeated among
// the rows is listed once. The names left over have links but no row, and they follow, sorted. For
// example, links to B, Z and A with rows A, B and C give A, B, Z.
QStringList CFaultTreeReportSection::LinkedTrees(const CFaultTreeRows& rows)
{
    QSet<QString> linked;
    for (const CFaultTreeRows::Link& link : rows.links)
        linked.insert(link.tree);
    QStringList trees;
    for (const CFaultTreeRows::Tree& tree : rows.trees)
    {
        if (linked.remove(tree.name))
            trees << tree.name;
    }
    QStringList missing(linked.begin(), linked.end());
    missing.sort();
    return trees + missing;
}

// Node names come from the rows. The layout splits pages at about PageBudget boxes and returns at
// most MaxPictures pages.
std::vector<CFaultTreeLayout> CFaultTreeReportSection::Pages(const CFaultTreeRows& rows,
                                                             const QString& tree)
{
    const CFaultTreeNames names(rows);
    CFaultTreeLayout::Options options;
    options.PageBudget = PageBudget;
    return CFaultTreeLayout::Pages(names, tree, options, size_t(MaxPictures));
}

QStringList CFaultTreeReportSection::CutSetHeadings()
{
    return {QStringLiteral("Rank"), QStringLiteral("Probability"), QStringLiteral("Events")};
}

QList<QStringList> CFaultTreeReportSection::CutSetRows(const CFaultTreeModel& model,
                                                       const CFaultTreeResult& result)
{
    QList<QStringList> rows;
    // Cut sets are taken in the analysis's order, up to ListedCutSets, and ranked from 1. Event
    // numbers index model.BasicEvents, so a set with events 0 and 2, named P and Q, reads "P, Q".
    for (size_t i = 0; i < result.CutSets.size() && i < ListedCutSets; ++i)
    {
        const CCutSet& cutSet = result.CutSets[i];
        QStringList events;
        for (const int event : cutSet.Events)
            events << model.BasicEvents[size_t(event)].Name;
        rows.append({QString::number(i + 1), FormatScientific(cutSet.Probability),
                     events.join(QStringLiteral(", "))});
    }
    return rows;
}

QStringList CFaultTreeReportSection::ImportanceHeadings()
{
    return {QStringLiteral("Event"),    QStringLiteral("Probability"), QStringLiteral("FV"),
            QStringLiteral("Birnbaum"), QStringLiteral("RAW"),         QStringLiteral("RRW")};
}

QList<QStringList> CFaultTreeReportSection::ImportanceRows(const CFaultTreeModel& model,
                                                           const CFaultTreeResult& result)
{
    // Sorts a copy. Ties in Fussell-Vesely go by name, and stable_sort keeps equal names in the
    // analysis's order. For example, A 0.5, C 0.9 and B 0.5 sort as C, A, B.
    std::vector<CEventImportance> sorted = result.Importance;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&model](const CEventImportance& a, const CEventImportance& b)
                     {
                         if (a.FussellVesely != b.FussellVesely)
                             return a.FussellVesely > b.FussellVesely;
                         return model.BasicEvents[size_t(a.Event)].Name <
                                model.BasicEvents[size_t(b.Event)].Name;
                     });
    QList<QStringList> rows;
    for (const CEventImportance& event : sorted)
        rows.append({model.BasicEvents[size_t(event.Event)].Name,
                     FormatScientific(event.Probability), FormatScientific(event.FussellVesely),
                     FormatScientific(event.Birnbaum), FormatScientific(event.Raw),
                     FormatScientific(event.Rrw)});
    return rows;
}

// Returns true without writing anything when no tree is linked. Otherwise it starts on a new page
// with the section heading, and each later tree gets its own break.
bool CFaultTreeReportSection::Write(CReportDocument& doc, const CLoadedVersion& loaded,
                                    QString* error)
{
    const CFaultTreeRows& rows = loaded.FaultTreeRows();
    const QStringList trees = LinkedTrees(rows);
    if (trees.isEmpty())
        return true;
    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.TypeHeading(Heading, 15);
    bool pictureFailed = false;
    bool first = true;
    for (const QString& name : trees)
    {
        if (!first)
        {
            doc.GoToEnd();
            doc.InsertBreak(1);
        }
        first = false;
        CFaultTreeRows::Tree tree;
        tree.name = name;
        // The last row with the name wins. A linked name without any row keeps only its name, so
        // its part has no description.
        for (const CFaultTreeRows::Tree& row : rows.trees)
        {
            if (row.name == name)
                tree = row;
        }
        WriteTree(doc, loaded, tree, pictureFailed, error);
        // Stops at the first failed picture, leaving the section unfinished, and returns false
        // with error as WriteTree set it.
        if (pictureFailed)
            return false;
    }
    return true;
}
