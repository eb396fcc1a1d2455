/*
 * Checks the report section on fault trees that feed a hazard's numbers. CTreeModel writes a small
 * brake model, three fault trees and two links into a test database; CReportRun then writes the
 * whole report and exposes its paragraphs, tables, XML and pictures, which the tests search.
 * Another test calls CFaultTreeReportSection's helpers directly on rows held in memory to check
 * how a large tree is split into picture pages and which trees count as linked, and one converts
 * the saved report to PDF with LibreOffice to count its pages.
 */
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"
#include "report/DocxWriter.h"
#include "report/FaultTreeReportSection.h"
#include "report/ReportDocument.h"
#include "report/RiskReport.h"
#include "risk_analysis/SystemRun.h"

#include "DocxReader.h"
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "ReportRun.h"
#include "TestDatabases.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Makes a leaf event with the given probability and a description built from its name.
CFaultTreeRows::Node Basic(const char* name, double probability)
{
    CFaultTreeRows::Node node;
    node.name = QString::fromLatin1(name);
    node.kind = CFaultTreeRows::Basic;
    node.description = QStringLiteral("Failure ") + node.name;
    node.probability = probability;
    return node;
}

// Makes a gate over the named inputs; min is the count an atleast gate needs, as 2 for VOTE, and
// stays 0 for the other kinds.
CFaultTreeRows::Node Gate(const char* name, const char* kind, const QStringList& inputs,
                          int min = 0)
{
    CFaultTreeRows::Node node;
    node.name = QString::fromLatin1(name);
    node.kind = QString::fromLatin1(kind);
    node.description = QStringLiteral("Gate ") + node.name;
    node.inputs = inputs;
    node.min = min;
    return node;
}

// One hazard whose rate is the top of "Brake tree" (A or B: 0.28) and whose event's Yes
// probability is the top of "Signal tree" (2 of A, B, C: 0.098); "Spare tree" is linked to
// nothing.
struct CTreeModel
{
    // Identifiers of the rows Build writes, kept so that a test can act on them afterwards, as
    // noLinksNoSection does with the hazard.
    int system = 0, hazard = 0, event = 0;

    void Build(CTestDatabases& db)
    {
        CModelBuilder b(db.Model());
        system = b.System("Brake", 2.5, 2);
        hazard = b.Hazard(system, "Overspeed", 0.5, 2);
        event = b.Event(system, hazard, 0, ParentAction::Root, "Signal passed", 0.5);
        b.Accident(system, hazard, event, ParentAction::Yes, "Collision", 1, 4);
        b.Accident(system, hazard, event, ParentAction::No, "Derailment", 2, 1);
        db.State().m_Session.SetOpenSystemId(system);
        db.State().m_Session.SetOpenSystemName("Brake");

        CFaultTreeRows rows;
        // Each tree is given an id of 0, a name, a description and its top node's name; only Brake
        // tree has a description, which the report then shows as a paragraph.
        rows.trees << CFaultTreeRows::Tree{0, QStringLiteral("Brake tree"),
                                           QStringLiteral("Brake pipe pressure lost"),
                                           QStringLiteral("BRAKE")}
                   << CFaultTreeRows::Tree{0, QStringLiteral("Signal tree"), QString(),
                                           QStringLiteral("VOTE")}
                   << CFaultTreeRows::Tree{0, QStringLiteral("Spare tree"), QString(),
                                           QStringLiteral("SPARE")};
        // Brake tree is A or B: 1 - 0.9 × 0.8 = 0.28. Signal tree takes two of A, B and C: 0.02 +
        // 0.03 + 0.06 - 2 × 0.006 = 0.098. Spare tree shares the basic events, but no link points
        // at it.
        rows.nodes << Gate("BRAKE", "or", {"A", "B"}) << Gate("VOTE", "atleast", {"A", "B", "C"}, 2)
                   << Gate("SPARE", "and", {"A", "C"}) << Basic("A", 0.1) << Basic("B", 0.2)
                   << Basic("C", 0.3);
        CModelDatabase& store = db.Model();
        QVERIFY(rows.WriteTrees(store, system));
        // These links make the report use 0.28 in place of the hazard's rate of 0.5 and 0.098 in
        // place of the event's Yes probability of 0.5.
        QVERIFY(CFaultTreeRows::WriteLink(
            store, {0, hazard, CUncertainty::Field::Rate, QStringLiteral("Brake tree")}));
        QVERIFY(CFaultTreeRows::WriteLink(
            store, {0, event, CUncertainty::Field::YesProbability, QStringLiteral("Signal tree")}));
    }
};

const QDateTime Stamp(QDate(2026, 12, 14), QTime(9, 0));

// The tables whose first cell is first, in document order.
QList<QList<QStringList>> Tables(const CReportRun& r, const QString& first)
{
    // Asks for the n-th table with that first cell, counting up from 0 and stopping at the first
    // empty result.
    QList<QList<QStringList>> found;
    for (int n = 0; !r.Table(first, n).isEmpty(); ++n)
        found << r.Table(first, n);
    return found;
}
} // namespace

class TestFaultTreeReportSection : public QObject
{
    Q_OBJECT

private slots:
    // A section per linked tree with its picture, top probability, cut sets and importance;
    // the hazard's and the event's numbers say which tree they come from.
    void linkedTrees()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CTreeModel model;
        model.Build(db);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QCOMPARE(prompter.Messages(), QStringList());

        const qsizetype heading = r.paragraphs.indexOf(CFaultTreeReportSection::Heading);
        QVERIFY(heading > 0);
        const qsizetype brake = r.paragraphs.indexOf("Fault tree Brake tree");
        const qsizetype signal = r.paragraphs.indexOf("Fault tree Signal tree");
        QVERIFY(heading < brake && brake < signal);
        QVERIFY(!r.paragraphs.contains("Fault tree Spare tree"));
        QVERIFY(r.paragraphs.contains("Brake pipe pressure lost"));
        // One line per use of a tree: the hazard's rate comes from Brake tree and the event's Yes
        // probability from Signal tree.
        QVERIFY(r.paragraphs.contains("Used for H1 = Overspeed: hazard rate"));
        QVERIFY(r.paragraphs.contains("Used for H1 = Overspeed: Yes probability of Signal passed"));
        QCOMPARE(
            r.paragraphs.filter("Top event probability: "),
            QStringList({"Top event probability: 2.800e-01", "Top event probability: 9.800e-02"}));
        // Only Signal tree has cut sets of order 2. Rare-event sum 0.06 + 0.03 + 0.02 = 0.11;
        // upper bound 1 - 0.94 × 0.97 × 0.98 = 0.106436.
        QVERIFY(r.paragraphs.contains("Minimal cut sets: 3 (largest order 2); rare-event "
                                      "approximation 1.100e-01, min-cut upper bound 1.064e-01"));

        // The numbers where the hazard's pages show them.
        QVERIFY(r.paragraphs.contains("Initial Hazard Rate\t: 2.800e-01 (Per Train Mile) from "
                                      "fault tree Brake tree"));
        QVERIFY(r.paragraphs.contains(
            "Yes probability of Signal passed\t: 9.800e-02 from fault tree Signal tree"));
        QVERIFY(r.xml.contains("2.800e-01 Per Train Mile"));
        // Some cell of some table, such as the hazard log's, must name the tree the rate came
        // from.
        bool inLog = false;
        for (const auto& table : r.tables)
            for (const QStringList& row : table)
                for (const QString& cell : row)
                    inLog |= cell.contains("from fault tree Brake tree");
        QVERIFY(inLog);

        // Brake tree's cut sets are the single events B and A, ranked by probability; Signal
        // tree's are its three pairs, with B and C at 0.2 × 0.3 = 0.06 first.
        const QList<QList<QStringList>> cutSets = Tables(r, "Rank");
        QCOMPARE(cutSets.size(), 2);
        QCOMPARE(cutSets[0], (QList<QStringList>{{"Rank", "Probability", "Events"},
                                                 {"1", "2.000e-01", "B"},
                                                 {"2", "1.000e-01", "A"}}));
        QCOMPARE(cutSets[1], (QList<QStringList>{{"Rank", "Probability", "Events"},
                                                 {"1", "6.000e-02", "B, C"},
                                                 {"2", "3.000e-02", "A, C"},
                                                 {"3", "2.000e-02", "A, B"}}));
        const QList<QList<QStringList>> importance = Tables(r, "Event");
        QCOMPARE(importance.size(), 2);
        QCOMPARE(importance[1][0],
                 QStringList({"Event", "Probability", "FV", "Birnbaum", "RAW", "RRW"}));
        // Largest Fussell-Vesely first: C (0.796), B (0.694), A (0.388).
        QCOMPARE(importance[1].size(), 4);
        // For C, the top's probability with C absent is 0.1 × 0.2 = 0.02 and with C present 0.1 +
        // 0.2 - 0.02 = 0.28, so FV = (0.098 - 0.02) / 0.098 = 0.796, Birnbaum = 0.28 - 0.02 =
        // 0.26, RAW = 0.28 / 0.098 = 2.857 and RRW = 0.098 / 0.02 = 4.9.
        QCOMPARE(importance[1][1], QStringList({"C", "3.000e-01", "7.959e-01", "2.600e-01",
                                                "2.857e+00", "4.900e+00"}));
        QCOMPARE(importance[1][2][0], QString("B"));
        QCOMPARE(importance[1][3][0], QString("A"));

        // The event tree's picture, then one of each tree.
        QCOMPARE(r.report.Document()->Pictures().size(), 3);
        const QStringList kept = CDocxReader::KeptWithNext(r.xml);
        // The tree's heading must be kept on the page of what follows it.
        QVERIFY(kept.contains("Fault tree Brake tree"));
    }

    // Without links the report has no such section.
    void noLinksNoSection()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CTreeModel model;
        model.Build(db);
        // With the hazard's links deleted, neither the section nor any from fault tree note
        // appears, and the only picture left is the event tree's.
        QVERIFY(CFaultTreeRows::DeleteLinksOfHazard(db.Model(), model.hazard));
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QVERIFY(!r.paragraphs.contains(CFaultTreeReportSection::Heading));
        QVERIFY(r.paragraphs.filter("from fault tree").isEmpty());
        QCOMPARE(r.report.Document()->Pictures().size(), 1);
    }

    // A large tree: its own page and those of its first transfers, no more.
    void picturesOfALargeTree()
    {
        CFaultTreeRows rows;
        rows.trees << CFaultTreeRows::Tree{0, "Chain", QString(), "G0"};
        // A chain of 200 OR gates, each over a basic event and the next gate; G200 closes it as a
        // basic event, so the tree is 200 gates deep.
        for (int i = 0; i < 200; ++i)
            rows.nodes << Gate(qPrintable(QString("G%1").arg(i)), "or",
                               {QString("E%1").arg(i), QString("G%1").arg(i + 1)})
                       << Basic(qPrintable(QString("E%1").arg(i)), 0.01);
        rows.nodes << Basic("G200", 0.5);
        const std::vector<CFaultTreeLayout> pages = CFaultTreeReportSection::Pages(rows, "Chain");
        // The chain is cut into exactly MaxPictures pages, the first starting at the top gate, and
        // no page holds more than PageBudget + 2 boxes.
        QCOMPARE(int(pages.size()), CFaultTreeReportSection::MaxPictures);
        QCOMPARE(pages[0].Top(), QString("G0"));
        for (const CFaultTreeLayout& page : pages)
            QVERIFY(int(page.Boxes().size()) <= CFaultTreeReportSection::PageBudget + 2);
        // An unknown tree name yields no pages, and rows without links name no linked tree.
        QVERIFY(CFaultTreeReportSection::Pages(rows, "No tree").empty());
        QCOMPARE(CFaultTreeReportSection::LinkedTrees(rows), QStringList());
        rows.links << CFaultTreeRows::Link{0, 1, CUncertainty::Field::Rate, "Gone"}
                   << CFaultTreeRows::Link{0, 2, CUncertainty::Field::Rate, "Chain"}
                   << CFaultTreeRows::Link{0, 3, CUncertainty::Field::YesProbability, "Chain"};
        // Each linked name appears once, Chain before Gone although Gone's link comes first, and
        // Gone is listed even though no such tree is among the rows.
        QCOMPARE(CFaultTreeReportSection::LinkedTrees(rows), QStringList({"Chain", "Gone"}));
    }

    // LibreOffice reads the document with the trees' pictures and tables.
    void libreOfficeRendersTheSection()
    {
        QUILLON_FIND_LIBREOFFICE(office);
        CTestDatabases db;
        CRecordingPrompter prompter;
        CTreeModel model;
        model.Build(db);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QTemporaryDir out;
        QString reason;
        const QByteArray bytes = ConvertToPdf(office, r.report.SavedPath(), out.path(), reason);
        // The conversion's output must begin with the PDF signature; otherwise reason says why it
        // failed.
        QVERIFY2(bytes.startsWith("%PDF"), qPrintable(reason));
        // For a look at the pages.
        if (!qEnvironmentVariableIsEmpty("QUILLON_KEEP_REPORT_PDF"))
        {
            QFile copy(qEnvironmentVariable("QUILLON_KEEP_REPORT_PDF"));
            // The copy is written only when the variable holds a path, and both the open and a
            // write of every byte must succeed.
            QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
        }
        const qsizetype pages = PdfPages(bytes);
        // The hazard's three pages, the summary, the first tree (its picture pushes its tables
        // onto a second page), the second tree, the hazard log.
        QCOMPARE(pages, 3 + 1 + 2 + 1 + 1);
    }
};

QTEST_MAIN(TestFaultTreeReportSection)
#include "tst_FaultTreeReportSection.moc"
