/*
 * Tests CItemPaste: the Decide table of which item kind may be pasted into which, then two pastes
 * into a CSampleModel built in a fresh test database. The paste cases compare CModelDump::Shape
 * text before and after, so a copy must reproduce the source's tree line for line, apart from its
 * new identifiers and the name given to it. A CRecordingPrompter is created first in each paste
 * case to catch what the store reports.
 */
#include "ModelDump.h"
#include "RecordingPrompter.h"
#include "SampleModel.h"
#include "TestDatabases.h"

#include "model_edit/ItemPaste.h"

#include <QTest>

using Verdict = CItemPaste::Verdict;
// Registers Verdict so it can be a QTest data column.
Q_DECLARE_METATYPE(CItemPaste::Verdict)

class TestItemPaste : public QObject
{
    Q_OBJECT
private slots:
    // A hazard pastes into a system, subsystem or function; a subsystem only into a system; a
    // function into a system or subsystem; nothing into a hazard.
    void destinationTable_data()
    {
        QTest::addColumn<int>("destination");
        QTest::addColumn<int>("copied");
        QTest::addColumn<Verdict>("verdict");
        const int S = int(CItemKind::System), B = int(CItemKind::Subsystem),
                  F = int(CItemKind::Function), H = int(CItemKind::Hazard);
        QTest::newRow("hazard into system") << S << H << Verdict::PasteHazard;
        QTest::newRow("subsystem into system") << S << B << Verdict::PasteSystem;
        QTest::newRow("function into system") << S << F << Verdict::PasteSystem;
        QTest::newRow("hazard into subsystem") << B << H << Verdict::PasteHazard;
        QTest::newRow("subsystem into subsystem") << B << B << Verdict::Refused;
        QTest::newRow("function into subsystem") << B << F << Verdict::PasteSystem;
        QTest::newRow("hazard into function") << F << H << Verdict::PasteHazard;
        QTest::newRow("subsystem into function") << F << B << Verdict::Refused;
        QTest::newRow("function into function") << F << F << Verdict::Refused;
        // These row names show the kind's integer value, since copied holds int(CItemKind).
        for (int copied : {H, B, F})
            QTest::newRow(qPrintable(QString("%1 into hazard").arg(copied)))
                << H << copied << Verdict::Refused;
    }
    void destinationTable()
    {
        QFETCH(int, destination);
        QFETCH(int, copied);
        QFETCH(Verdict, verdict);
        QCOMPARE(CItemPaste::Decide(CItemKind(destination), CItemKind(copied)), verdict);
    }

    // Before the copy, the hazard's rate and one event's yes probability get distributions; the
    // subsystem's dump then holds exactly two '~', and the line comparison below carries that
    // count into the copy.
    void hazardIntoItsOwnSubsystemUnderNewName()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        CEventTreeList events;
        QVERIFY(db.Model().GetEventByName(events, m.secondSame, "E"));
        QVERIFY(db.SetUncertainty(m.secondSame, CUncertainty::Field::Rate,
                                  {CDistribution::Kind::Uniform, 1e-6, 1e-5}));
        QVERIFY(db.SetUncertainty(events.last().Event_ID, CUncertainty::Field::YesProbability,
                                  {CDistribution::Kind::Triangular, 0.5, 0.625, 0.75}));
        const QString before = CModelDump::Shape(db.Model(), m.secondSub);
        QCOMPARE(before.count(u'~'), 2);
        CItemPaste paste(db.Model());
        CCopiedItem made;
        QVERIFY(paste.PasteHazard(m.secondSame, m.secondSub, "Same 2", m.system, made));
        QCOMPARE(made.Kind, CItemKind::Hazard);
        QCOMPARE(made.Label, QString("Same 2"));
        QVERIFY(made.Id != m.secondSame);

        // The subsystem now holds both hazards, with the same tree under new identifiers.
        const QString after = CModelDump::Shape(db.Model(), m.secondSub);
        // The dump after the paste starts with every old line unchanged and then holds the copy,
        // which matches the old dump without its first line once the copy's name "Same 2" is set
        // back to "Same".
        QStringList lines = after.split('\n');
        const QStringList old = before.split('\n');
        QCOMPARE(lines.mid(0, old.size()), old);
        QStringList copy = lines.mid(old.size());
        QVERIFY(copy.first().contains("hazard Same 2|Same|"));
        copy.first().replace("hazard Same 2|", "hazard Same|");
        QCOMPARE(copy, old.mid(1));
        // The copied events named A2 number two, and each carries m.system, the last argument to
        // PasteHazard.
        CEventTreeList nodes;
        QVERIFY(db.Model().GetEventByName(nodes, made.Id, "A2"));
        QCOMPARE(nodes.size(), 2);
        for (const CEventTree& e : nodes)
            QCOMPARE(e.Sys_ID, m.system);
    }

    // Pasting firstSub into another system copies its shape; made.Children lists its two live
    // children, and the function's hazard H3 is found under the second child.
    void subsystemBringsItsLiveContents()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        const CSampleModel m = CSampleModel::Build(db);
        const int other = db.AddSystem("Other", 1);
        CItemPaste paste(db.Model());
        CCopiedItem made;
        QVERIFY(paste.PasteSystem(m.firstSub, other, "Sub", other, made));
        QCOMPARE(CModelDump::Shape(db.Model(), made.Id), CModelDump::Shape(db.Model(), m.firstSub));
        QCOMPARE(made.Label, QString("Sub"));
        QCOMPARE(made.Children.size(), 2); // hazard Same, function Fn
        QCOMPARE(made.Children[1].Children.first().Label, QString("H3"));
        // Cut (deleted) and Lost below it stayed behind.
        CEventTreeList lost;
        QVERIFY(db.Model().GetEventByName(lost, made.Children[1].Children.first().Id, "Lost"));
        QVERIFY(lost.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestItemPaste)
#include "tst_ItemPaste.moc"
