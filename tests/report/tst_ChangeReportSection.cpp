#include "BrakeModel.h"
#include "DocxReader.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "report/ChangeReportSection.h"
#include "model_edit/VersionDiff.h"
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
        QVERIFY(pair.Copy(model.system));
        QVERIFY(
            UpdateEvent(store, model.signal, [](CEventTree& e) { e.Event_YesProbability = 0.25; }));
        CSystemList rows;
        QVERIFY(store.GetSystem(rows, model.system) && !rows.isEmpty());
        CSystem system = rows.front();
        system.Sys_TIR = 0.5;
        QVERIFY(store.UpdateSystem(system, model.system));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        CReportDocument doc;
        doc.TypeText("Summary");
        doc.TypeParagraphs(1);
        CChangeReportSection::Write(doc, diff);

        const QByteArray xml = CDocxWriter::DocumentXml(doc);
        QVERIFY(CDocxReader::WellFormed(xml));
        const QStringList paragraphs = CDocxReader::Paragraphs(xml);
        const qsizetype heading = paragraphs.indexOf("Changes since version 1");
        QVERIFY(heading > 0);
        QCOMPARE(paragraphs.mid(heading + 2, 2),
                 (QStringList{"changed system Brake: aspl 5 -> 0.5",
                              "changed event Brake / Overspeed / Signal: yesProbability 0.5 -> "
                              "0.25 [ΔTCR -4.000e-01]"}));
        // The flipped verdict follows the table.
        QVERIFY(paragraphs.indexOf("Brake / Overspeed: tolerable -> not acceptable") >
                paragraphs.indexOf("[/table]"));
        QVERIFY(paragraphs.indexOf("[/table]") > heading);

        const auto tables = CDocxReader::Tables(xml);
        QCOMPARE(tables.size(), 1);
        QCOMPARE(tables.front(),
                 (QList<QStringList>{
                     {"Hazard", "Old TCR", "New TCR", "ΔTCR", "Relative change"},
                     {"Brake / Overspeed", "1.200e+00", "8.000e-01", "-4.000e-01", "-33.3%"},
                     {"Total", "1.300e+00", "9.000e-01", "-4.000e-01", "-30.8%"}}));
    }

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
