#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "report/DocxWriter.h"
#include "report/ReportDocument.h"
#include "report/RiskReport.h"
#include "report/UncertaintyPictures.h"
#include "report/UncertaintyReportSection.h"
#include "risk_analysis/SystemRun.h"

#include "DocxReader.h"
#include "ModelBuilder.h"
#include "QuillonProcess.h"
#include "RecordingPrompter.h"
#include "ReportRun.h"
#include "TestDatabases.h"

#include <QtTest>

namespace
{
// One hazard with a two-branch tree: TCR = HR x D x (0.5 x 4 x 1 + 0.5 x 1 x 2) = 3 at the
// point values, ASPL 2.5.
struct CSectionModel
{
    int system = 0, hazard = 0, event = 0, collision = 0;

    void Build(CTestDatabases& db)
    {
        CModelBuilder b(db.Model());
        system = b.System("Brake", 2.5, 2);
        hazard = b.Hazard(system, "Overspeed", 0.5, 2);
        event = b.Event(system, hazard, 0, ParentAction::Root, "Signal passed", 0.5);
        collision = b.Accident(system, hazard, event, ParentAction::Yes, "Collision", 1, 4);
        b.Accident(system, hazard, event, ParentAction::No, "Derailment", 2, 1);
        db.State().m_Session.SetOpenSystemId(system);
        db.State().m_Session.SetOpenSystemName("Brake");
    }
};

const QDateTime Stamp(QDate(2026, 12, 13), QTime(9, 0));

// The tab-separated lines of `quillon uncertainty` for the hazards and the total, by label.
QHash<QString, QStringList> CliRows(const QString& dataRoot, const QString& system)
{
    const CProgramRun out =
        CQuillonProcess::Run({"--data", dataRoot, "uncertainty", system, "--seed", "1"});
    QHash<QString, QStringList> rows;
    if (out.exitCode != 0)
        return rows;
    for (const QString& line : out.out.split(u'\n'))
    {
        const QStringList cells = line.split(u'\t');
        if (cells.size() == 9 && cells[1] == QLatin1String("Total"))
            rows.insert("Grand Total", cells.mid(2));
        else if (cells.size() == 9 && cells[1].startsWith(u'H'))
            rows.insert(cells[1].section(QStringLiteral(" = "), 0, 0), cells.mid(2));
    }
    return rows;
}
} // namespace

class TestUncertaintyReportSection : public QObject
{
    Q_OBJECT

private slots:
    // Without distributions the report is as it was: no section, no more pictures.
    void noSectionWithoutDistributions()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CSectionModel model;
        model.Build(db);
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QVERIFY(!r.paragraphs.contains(CUncertaintyReportSection::Heading));
        QVERIFY(r.Table("Label").isEmpty());
        QCOMPARE(r.report.Document()->Pictures().size(), 1); // the hazard's tree
    }

    // With distributions: heading, the share above the ASPL, the table and both charts, with
    // the figures `quillon uncertainty` prints for the same seed; the saved file carries them.
    void sectionCarriesTheFiguresOfTheCommandLine()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        CSectionModel model;
        model.Build(db);
        QVERIFY(db.SetUncertainty(model.hazard, CUncertainty::Field::Rate,
                                  CDistribution(CDistribution::Kind::Lognormal, 0.5, 3)));
        QVERIFY(db.SetUncertainty(model.event, CUncertainty::Field::YesProbability,
                                  CDistribution(CDistribution::Kind::Beta, 5, 5)));
        CReportRun r(db, Stamp);
        QVERIFY(r.Write());
        QVERIFY(r.paragraphs.contains(CUncertaintyReportSection::Heading));
        const QList<QStringList> table = r.Table("Label");
        QCOMPARE(table.size(), 3);
        QCOMPARE(table[0], QStringList({"Label", "Name", "Point", "Mean", "SEM", "P05", "P50",
                                        "P95", "P(>ASPL)"}));
        QCOMPARE(table[1].mid(0, 2), QStringList({"H1", "Overspeed"}));
        QCOMPARE(table[1][2], QString("3.000e+00"));
        QCOMPARE(table[2][1], QString("Grand Total"));

        const QHash<QString, QStringList> cli = CliRows(db.Root(), "Brake");
        QCOMPARE(table[1].mid(2), cli.value("H1"));
        QCOMPARE(table[2].mid(2), cli.value("Grand Total"));
        const QString share = cli.value("Grand Total").value(6);
        QVERIFY(r.paragraphs.contains(
            "Probability that the grand total collective risk exceeds the ASPL (2.500e+00): " +
            share));

        // The tree's picture, then the histogram and the tornado.
        const auto& pictures = r.report.Document()->Pictures();
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures[1].Pixels,
                 QSize(CUncertaintyPictures::Width, CUncertaintyPictures::Height));
        QCOMPARE(pictures[2].Pixels,
                 QSize(CUncertaintyPictures::Width, CUncertaintyPictures::Height));
        // Each chart stays on the page of its caption, the heading with what it heads, and the
        // table's rows stay whole with the header row repeated.
        const QStringList kept = CDocxReader::KeptWithNext(r.xml);
        QCOMPARE(kept.filter("[picture]").size(), 3 - 1); // not the tree's
        const qsizetype figure = r.paragraphs.indexOf(QRegularExpression("Figure 1: .*"));
        QVERIFY(figure > 0);
        QVERIFY(r.paragraphs.indexOf(QRegularExpression("Figure 2: .*")) > figure);
        QVERIFY(kept.contains(CUncertaintyReportSection::Heading));
        const QStringList breaks = CDocxReader::RowBreaks(r.xml);
        QCOMPARE(breaks.size(), r.tables.size());
        for (qsizetype t = 0; t < r.tables.size(); ++t)
        {
            if (r.tables[t] == table)
                QCOMPARE(breaks[t], "H" + QString(table.size() - 1, 'R'));
        }
        CDocxReader saved(r.report.SavedPath());
        QVERIFY(saved.IsValid());
        QCOMPARE(saved.Part("word/document.xml"), r.xml);
        QCOMPARE(saved.Entries().filter("word/media/").size(), 3);
    }

    // The pictures mark the ASPL where it lies: a red column at its place on the axis, also
    // when it is outside the sampled totals.
    void histogramDrawsTheAspl()
    {
        CUncertaintyCharts charts;
        charts.aspl = 10.0;
        charts.pointTotal = 2.0;
        charts.histogram.low = 1.0;
        charts.histogram.width = 0.5;
        charts.histogram.counts = {1, 4, 2, 1};
        charts.histogram.samples = 8;
        const QImage image = CUncertaintyPictures::Histogram(charts);
        QCOMPARE(image.size(), QSize(CUncertaintyPictures::Width, CUncertaintyPictures::Height));
        // The axis spans 1 .. 10 with 4 % room: the ASPL is near the plot's right edge.
        int redColumns = 0;
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, image.height() / 2);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++redColumns;
        }
        QVERIFY(redColumns > 0);
        const QColor atAspl =
            image.pixelColor(70 + int((10.0 - 0.64) / 9.72 * (900 - 100)), image.height() / 2);
        QVERIFY2(atAspl.red() > 150 && atAspl.green() < 80, qPrintable(atAspl.name()));
    }
};

QTEST_MAIN(TestUncertaintyReportSection)
#include "tst_UncertaintyReportSection.moc"
