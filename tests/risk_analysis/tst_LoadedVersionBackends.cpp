/*
 * Checks that CLoadedVersion reads one system version in a single load, with each test run once
 * for every backend row that CTestDatabases adds. runOrder builds a system whose identifiers
 * disagree with depth-first order and soft-deletes a part, a hazard and an event. It then checks
 * the part list with parents and depths, the hazards with their owning parts, each hazard's tree
 * and the distributions, which are read only on request. missingRowAndFailingStore loads an
 * unknown system id, then renames the Event table under the store. It checks that the failed load
 * leaves nothing behind, prompts, and does not block a later write.
 */
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedVersion.h"

#include <QTest>

// A system version read at once, on both engines: the run's order of parts and hazards where
// the identifiers do not give it, what a deleted part hides, whole rows, the trees by hazard,
// the distributions, and a store that fails part-way.
class TestLoadedVersionBackends : public QObject
{
    Q_OBJECT

    static void Rows()
    {
        // Every `_data` function calls this, so each test slot runs once per backend.
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

private slots:
    void runOrder_data() { Rows(); }
    void runOrder()
    {
        BACKEND_DATABASES(db);
        CModelDatabase& m = db.Model();
        // Made so that identifier order is not depth-first order: B's function comes after C.
        const int sys = db.AddSystem("Brake");
        // B and C get lower ids than B's function (made on the next line). Id order is then B, C,
        // B fn, while depth-first order is B, B fn, C.
        const int b = db.AddSystem("B", 1, 1, sys);
        const int c = db.AddSystem("C", 1, 1, sys);
        const int bFn = db.AddSystem("B fn", 1, 2, b);
        // The part under the deleted part, and the hazard "Hidden" on it, must not appear,
        // although neither is marked deleted itself.
        const int gone = db.AddSystem("Gone", 1, 1, sys);
        const int underGone = db.AddSystem("Under gone", 1, 2, gone);
        QVERIFY(m.MarkSystemDeleted(gone));
        // The hazards are made in the order C, B fn, system, B. The expected order is the system's
        // own hazards first, then each part's hazards in depth-first part order.
        const int hC = db.AddHazard(c, "In C");
        const int hFn = db.AddHazard(bFn, "In B fn");
        const int hSys = db.AddHazard(sys, "Own");
        const int hB = db.AddHazard(b, "In B");
        // A soft-deleted hazard drops out of the list, so B's range holds only hB.
        const int hDeleted = db.AddHazard(b, "Deleted");
        QVERIFY(m.MarkHazardDeleted(hDeleted));
        db.AddHazard(underGone, "Hidden");
        // The tree is a root with an accident on each branch, the No one soft-deleted. The tree
        // still carries it, with its DeleteFlag set.
        const int root = db.AddEvent(hFn, "Root", 0, ParentAction::Root);
        const int acc = db.AddEvent(hFn, "Acc", root, ParentAction::Yes, EventType::Accident);
        const int dropped =
            db.AddEvent(hFn, "Dropped", root, ParentAction::No, EventType::Accident);
        QVERIFY(m.MarkEventDeleted(dropped));
        QVERIFY(db.SetUncertainty(hB, CUncertainty::Field::Rate,
                                  CDistribution(CDistribution::Kind::Uniform, 1e-7, 1e-6, 0.0)));
        QVERIFY(db.SetUncertainty(acc, CUncertainty::Field::Cost,
                                  CDistribution(CDistribution::Kind::Normal, 10, 1, 0.0)));

        CLoadedVersion version;
        // Read::Whole also reads the distributions. The plain load further down does not.
        QVERIFY(version.Load(m, sys, CLoadedVersion::Read::Whole));
        QVERIFY(version.Found());
        QCOMPARE(version.System().Sys_Name, QStringLiteral("Brake"));

        QList<int> parts, parents, depths;
        for (const CLoadedVersion::Part& part : version.Parts())
            parts << part.row.Sys_ID, parents << part.parent, depths << part.depth;
        // Parts are indexed 0..2 in depth-first order. parent holds the index of the parent part,
        // or -1 for a child of the system itself, and depth counts from 1 for those children.
        QCOMPARE(parts, (QList<int>{b, bFn, c}));
        QCOMPARE(parents, (QList<int>{-1, 0, -1}));
        QCOMPARE(depths, (QList<int>{1, 2, 1}));
        // ChildParts takes a part index, with -1 standing for the system, and gives the indices of
        // the children.
        QCOMPARE(version.ChildParts(-1), (QList<int>{0, 2}));
        QCOMPARE(version.ChildParts(0), QList<int>{1});
        QVERIFY(version.ChildParts(2).isEmpty());

        QList<int> hazards, owners;
        for (const CLoadedVersion::Hazard& hazard : version.Hazards())
            hazards << hazard.row.Haz_ID, owners << hazard.owner;
        // An owner of -1 marks the system's own hazard. Otherwise the owner is the index of the
        // owning part in Parts().
        QCOMPARE(hazards, (QList<int>{hSys, hB, hFn, hC}));
        QCOMPARE(owners, (QList<int>{-1, 0, 1, 2}));
        // The begin/end pair spans part 0's hazards, here just hB, because the deleted hazard is
        // left out.
        QCOMPARE(version.HazardsEnd(0) - version.HazardsBegin(0), 1);
        QCOMPARE(version.HazardsBegin(1)->row.Haz_Name, QStringLiteral("In B fn"));

        // The tree whole, soft-deleted nodes with their flag, every column.
        const CEventTreeNodeList& tree = version.Hazards()[2].tree;
        // Hazards()[2] is hFn, the third in run order. Its tree holds all three events, including
        // the deleted one.
        QCOMPARE(tree.size(), 3);
        QCOMPARE(tree[1].event.Event_ID, acc);
        QCOMPARE(tree[2].DeleteFlag, 1);
        QCOMPARE(tree[1].event.Event_Name, QStringLiteral("Acc"));
        QVERIFY(version.Hazards()[0].tree.isEmpty());

        // Distribution is null-tested, so a field never set on an item, or an item without any
        // distribution, reads as absent.
        QVERIFY(version.Distribution(CUncertainty::Field::Rate, hB));
        QCOMPARE(version.Distribution(CUncertainty::Field::Cost, acc)->Parameter(0), 10.0);
        QVERIFY(!version.Distribution(CUncertainty::Field::Duration, hB));
        QVERIFY(!version.Distribution(CUncertainty::Field::Rate, hSys));

        // Without asking for them, no distributions are read.
        QVERIFY(version.Load(m, sys));
        QVERIFY(!version.Distribution(CUncertainty::Field::Rate, hB));

        // An accident label joins the hazard and accident numbers with no separator, so 3 and 14
        // give A314.
        QCOMPARE(CLoadedVersion::HazardLabel(12), QStringLiteral("H12"));
        QCOMPARE(CLoadedVersion::AccidentLabel(3, 14), QStringLiteral("A314"));
    }

    void missingRowAndFailingStore_data() { Rows(); }
    void missingRowAndFailingStore()
    {
        BACKEND_DATABASES(db);
        CModelDatabase& m = db.Model();
        const int sys = db.AddSystem("Brake");
        db.AddHazard(sys, "Own");
        CLoadedVersion version;
        // An id with no row is not a failure: Load returns true with the system read, nothing
        // found and no hazards.
        QVERIFY(version.Load(m, sys + 1000));
        QVERIFY(version.SystemRead());
        QVERIFY(!version.Found());
        QVERIFY(version.Hazards().isEmpty());
        // Even with nothing loaded, the system's own hazard range (-1) is a valid, empty range.
        QCOMPARE(version.HazardsBegin(-1), version.HazardsEnd(-1));

        // A table gone behind the store's back: nothing read passes for the version, and the
        // read transaction is closed again (a write still goes through).
        CRecordingPrompter prompter;
        const QString rename = QStringLiteral("ALTER TABLE Event RENAME TO Gone");
        // A server backend runs the statement through the server; otherwise it goes straight to
        // the database file.
        QVERIFY(db.Server() ? db.Server()->Exec({rename})
                            : CTestDatabases::RawExec(m.Path(), rename));
        // The system row is still read, but the missing Event table makes the whole load fail, and
        // the hazards read before it are dropped.
        QVERIFY(!version.Load(m, sys));
        QVERIFY(version.SystemRead());
        QVERIFY(!version.Found());
        QVERIFY(version.Hazards().isEmpty());
        QVERIFY(!prompter.Messages().isEmpty());
        QVERIFY(db.AddHazard(sys, "Written after") > 0);
    }
};

QTEST_GUILESS_MAIN(TestLoadedVersionBackends)
#include "tst_LoadedVersionBackends.moc"
