/*
 * Checks the report section that lists what changed between two versions of a system and how its
 * collective risk moved. Each test builds the brake model, lets CVersionPair copy it into a second
 * version, edits the store, compares the two versions into a CVersionDiff and has
 * CChangeReportSection write that diff into a CReportDocument. The document's Word XML is then
 * read back through CDocxReader as paragraphs, tables, row-break patterns and keep-with-next
 * marks, so the checks see what a reader of the file would see.
 */
#include "BrakeModel.h"
#include "DocxReader.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "model_edit/VersionDiff.h"
#include "report/ChangeReportSection.h"
#include "report/DocxWriter.h"
#include "report/ReportDocument.h"

#include <QTest>

class TestChangeReportSection : public QObject
{
    Q_OBJECT

private slots:
    // Signal's p halved and the ASPL lowered to 1: Overspeed goes from 1.2 to 0.8 and from
    // tolerable to not acceptable; Fire's 0.1 stays and is left out of the table.
    void changeListAndRiskTable()
    {
        CVersionPair pair;
        CModelDatabase& store = pair.db.Model();
        const CBrakeModel model = CBrakeModel::Build(store);
        // The copy comes first so that the edits below make the two versions differ; a failed copy
        // stops the test before anything is compared.
        QVERIFY(pair.Copy(model.system));
        QVERIFY(
            UpdateEvent(store, model.signal, [](CEventTree& e) { e.Event_YesProbability = 0.25; }));
        CSystemList rows;
        QVERIFY(store.GetSystem(rows, model.system) && !rows.isEmpty());
        CSystem system = rows.front();
        // Sys_TIR shows in the change table as the field aspl, moving from 5 to 0.5.
        system.Sys_TIR = 0.5;
        QVERIFY(store.UpdateSystem(system, model.system));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        CReportDocument doc;
        // A paragraph before the section puts its heading at an index above zero, which the check
        // on the heading relies on.
        doc.TypeText("Summary");
        doc.TypeParagraphs(1);
        CChangeReportSection::Write(doc, diff);

        const QByteArray xml = CDocxWriter::DocumentXml(doc);
        QVERIFY(CDocxReader::WellFormed(xml));
        const QStringList paragraphs = CDocxReader::Paragraphs(xml);
        const qsizetype heading = paragraphs.indexOf("Changes since version 1");
        QVERIFY(heading > 0);
        // The two changed items are the system's aspl and Signal's Yes probability, each given a
        // change table of its own below.
        QCOMPARE(paragraphs.at(heading + 2),
                 QString("Brake (Version = 2) compared with Brake (Version = 1): 2 changed "
                         "item(s)."));
        // A part for the changed items, the system's first and then each hazard's, and one for
        // the risk.
        const qsizetype items = paragraphs.indexOf("Changed items");
        const qsizetype systemPart = paragraphs.indexOf("System Brake");
        const qsizetype overspeed = paragraphs.indexOf("Hazard Overspeed");
        const qsizetype risk = paragraphs.indexOf("Total collective risk before and after");
        QVERIFY(heading < items && items < systemPart && systemPart < overspeed &&
                overspeed < risk);
        // The flipped verdict follows the last table.
        QVERIFY(paragraphs.indexOf("Brake / Overspeed: tolerable -> not acceptable") >
                paragraphs.lastIndexOf("[/table]"));

        const QStringList columns{"Item", "Change", "Field", "Old", "New"};
        // Overspeed's delta is 0.8 - 1.2 = -0.4, which is -33.3% of 1.2; the total's old 1.3 is
        // Overspeed's 1.2 plus Fire's unchanged 0.1, so the same -0.4 is -30.8% of it. Only
        // Overspeed has a hazard row, and the Total row's verdict cell is empty.
        QCOMPARE(CDocxReader::Tables(xml),
                 (QList<QList<QStringList>>{
                     {columns, {"system Brake", "changed", "aspl", "5", "0.5"}},
                     {columns, {"event Signal", "changed", "yesProbability", "0.5", "0.25"}},
                     {{"Hazard", "Old TCR", "New TCR", "ΔTCR", "Relative change", "Verdict"},
                      {"Brake / Overspeed", "1.200e+00", "8.000e-01", "-4.000e-01", "-33.3%",
                       "tolerable -> not acceptable"},
                      {"Total", "1.300e+00", "9.000e-01", "-4.000e-01", "-30.8%", ""}}}));
        // Rows never split; the column headings repeat on every page a table runs onto.
        QCOMPARE(CDocxReader::RowBreaks(xml), (QStringList{"HR", "HR", "HRR"}));
        // Each heading must carry a keep-with-next mark so that it is not left at the foot of a
        // page apart from the table it introduces.
        const QStringList kept = CDocxReader::KeptWithNext(xml);
        for (const char* text : {"Changes since version 1", "Changed items", "System Brake",
                                 "Hazard Overspeed", "Total collective risk before and after"})
            QVERIFY2(kept.contains(QLatin1String(text)), text);
    }

    // An item changed in several fields names itself once beside all of them; a distribution
    // added and an item added and removed show as such; hazards each have their table.
    void itemsOfSeveralFields()
    {
        CVersionPair pair;
        CModelDatabase& store = pair.db.Model();
        const CBrakeModel model = CBrakeModel::Build(store);
        QVERIFY(pair.Copy(model.system));
        QVERIFY(UpdateHazard(store, model.overspeed,
                             [](CHazard& h)
                             {
                                 h.Haz_Rate = 2e-6;
                                 h.Haz_Duration = 3;
                             }));
        // Setting a distribution where the hazard had none gives the rateUncertainty row with none
        // as its old value.
        QVERIFY(pair.db.SetUncertainty(model.overspeed, CUncertainty::Field::Rate,
                                       CDistribution(CDistribution::Kind::Lognormal, 2e-6, 3)));
        // Slip with its accident Skid appears as added and Fire with its accident Burn as removed,
        // each in a table of its own.
        QVERIFY(AddSlip(store, model));
        QVERIFY(store.MarkHazardDeleted(model.fire));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        CReportDocument doc;
        CChangeReportSection::Write(doc, diff);
        const QByteArray xml = CDocxWriter::DocumentXml(doc);
        const QStringList columns{"Item", "Change", "Field", "Old", "New"};
        const QList<QList<QStringList>> tables = CDocxReader::Tables(xml);
        // The three change tables, for Overspeed, Slip and Fire, are followed by a fourth that is
        // checked only through its row pattern below.
        QCOMPARE(tables.size(), 4);
        QCOMPARE(tables[0],
                 (QList<QStringList>{
                     columns,
                     {"hazard Overspeed", "changed", "rate", "1e-06", "2e-06"},
                     {"", "", "rateUncertainty", "none", "lognormal, mean: 2e-06, errorFactor: 3"},
                     {"", "", "duration", "2", "3"}}));
        QCOMPARE(tables[1], (QList<QStringList>{columns,
                                                {"hazard Slip", "added", "", "", ""},
                                                {"accident Skid", "added", "", "", ""}}));
        QCOMPARE(tables[2], (QList<QStringList>{columns,
                                                {"hazard Fire", "removed", "", "", ""},
                                                {"accident Burn", "removed", "", "", ""}}));
        // Two vertical merges begin: the blank Item and Change cells of Overspeed's second and
        // third rows join the cells above them, so the item is named once beside its three fields.
        QCOMPARE(xml.count("<w:vMerge w:val=\"restart\"/>"), 2);
        // H is a heading row and R a body row: Overspeed's table has three field rows, Slip's and
        // Fire's two each, and the last table four.
        QCOMPARE(CDocxReader::RowBreaks(xml), (QStringList{"HRRR", "HRR", "HRR", "HRRRR"}));
    }

    // Two versions with nothing changed still get the section's heading, a single No changes. line
    // and no tables.
    void equalVersions()
    {
        CVersionPair pair;
        CModelDatabase& store = pair.db.Model();
        const CBrakeModel model = CBrakeModel::Build(store);
        QVERIFY(pair.Copy(model.system));
        CVersionDiff diff;
        QVERIFY(pair.Compare(diff));
        CReportDocument doc;
        CChangeReportSection::Write(doc, diff);
        const QByteArray xml = CDocxWriter::DocumentXml(doc);
        const QStringList paragraphs = CDocxReader::Paragraphs(xml);
        QVERIFY(paragraphs.contains("Changes since version 1"));
        QCOMPARE(paragraphs.filter("No changes.").size(), 1);
        QVERIFY(CDocxReader::Tables(xml).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChangeReportSection)
#include "tst_ChangeReportSection.moc"
