/*
 * Checks that the two event-tree walks, one asking the store at each step and one loading a
 * hazard's tree once, give the same accident lists, path and safe-state probabilities and
 * soft-delete answers. Data-driven cases run once per walk through AddWalkColumn and MakeWalk, and
 * each case adds its own hazards to the single system made in initTestCase, with the walk name in
 * the hazard name. Random, very deep and deliberately damaged trees compare the walks with exact
 * equality, and a walk fed trees from CLoadedVersion through Provide must match the stepwise one.
 * It also pins FormatProbabilityText and the walks' behaviour on a store whose queries fail.
 */
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/ProbabilityText.h"
#include "risk_analysis/StepwiseEventTreeWalk.h"

#include <QRandomGenerator>
#include <QtTest>

#include <memory>

class TestEventTreeWalk : public QObject
{
    Q_OBJECT

    CTestDatabases m_Db;
    // A reference into m_Db; it is valid because m_Db is declared first and so is constructed
    // first.
    CModelDatabase& m_Store = m_Db.Model();
    // Set once in initTestCase; every test adds its hazards to this one system, so later loads of
    // the system also see earlier tests' hazards.
    int m_Sys = 0;

    // Any kind other than "loaded" yields the stepwise walk, so the row values of AddWalkColumn
    // must be spelled exactly.
    std::unique_ptr<CEventTreeWalk> MakeWalk(const QString& kind)
    {
        if (kind == "loaded")
            return std::make_unique<CLoadedEventTreeWalk>(m_Store);
        return std::make_unique<CStepwiseEventTreeWalk>(m_Store);
    }
    static void AddWalkColumn()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("statement per step") << "stepwise";
        QTest::newRow("loaded once") << "loaded";
    }
    // An unknown id leaves the list empty, and QList::value then returns a default-constructed
    // hazard.
    CHazard HazardRow(int hazId)
    {
        CHazardList list;
        m_Store.GetHazard(list, hazId);
        return list.value(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Db.IsValid());
        m_Sys = CModelBuilder(m_Store).System("Walks");
        QVERIFY(m_Sys > 0);
    }

    void accidentProbabilities_data() { AddWalkColumn(); }
    // The expected values trace the branches: Yes takes p, No takes 1 - p, and an accident
    // directly under the hazard has path 1.
    void accidentProbabilities()
    {
        QFETCH(QString, walk);
        CModelBuilder b(m_Store);
        auto w = MakeWalk(walk);

        // Directly under the hazard: 1.
        const int h1 = b.Hazard(m_Sys, "root accident " + walk, 1e-6, 1);
        const int a1 = b.Accident(m_Sys, h1, 0, ParentAction::Root, "A", 1, 1);
        // No branch of the only event with p = 0.3: 0.7.
        const int h2 = b.Hazard(m_Sys, "no branch " + walk, 1e-6, 1);
        const int e2 = b.Event(m_Sys, h2, 0, ParentAction::Root, "E", 0.3);
        const int a2 = b.Accident(m_Sys, h2, e2, ParentAction::No, "A", 1, 1);
        // Yes of p = 0.3, then No of p = 0.2: 0.24.
        const int h3 = b.Hazard(m_Sys, "two levels " + walk, 1e-6, 1);
        const int e31 = b.Event(m_Sys, h3, 0, ParentAction::Root, "E1", 0.3);
        const int e32 = b.Event(m_Sys, h3, e31, ParentAction::Yes, "E2", 0.2);
        const int a3 = b.Accident(m_Sys, h3, e32, ParentAction::No, "A", 1, 1);
        QVERIFY(a1 && a2 && a3);

        // GetEvent appends, so list[0], list[1] and list[2] are a1, a2 and a3 in that order.
        CEventTreeList list;
        QVERIFY(m_Store.GetEvent(list, a1) && m_Store.GetEvent(list, a2) &&
                m_Store.GetEvent(list, a3));
        QCOMPARE(w->PathProbability(h1, list[0]), 1.0);
        QCOMPARE(w->PathProbability(h2, list[1]), 0.7);
        // Yes of E1 gives 0.3 and No of E2 gives 1 - 0.2 = 0.8, so the path is 0.24.
        QCOMPARE(w->PathProbability(h3, list[2]), 0.3 * 0.8);
        // a3 is the only accident of h3, so the safe state expected here is 1 - 0.24 = 0.76.
        QCOMPARE(w->SafeStateProbability(h3), 1 - 0.3 * 0.8);
        // Asked with the wrong hazard, the walk finds no parent and leaves the value.
        QCOMPARE(w->PathProbability(h2, list[2]), 1.0);
    }

    void databaseProbabilities_data() { AddWalkColumn(); }
    void databaseProbabilities()
    {
        QFETCH(QString, walk);
        CModelBuilder b(m_Store);
        auto w = MakeWalk(walk);
        // For this hazard AccidentProbability must give the accident's own 0.0125, not its path
        // 0.3.
        const int h = b.Hazard(m_Sys, "from database " + walk, 1e-6, 1, true);
        const int e = b.Event(m_Sys, h, 0, ParentAction::Root, "H_Event", 0.3);
        const int a = b.Accident(m_Sys, h, e, ParentAction::Yes, "H_Event_LSC", 1, 1, 0.0125);
        CEventTreeList list;
        QVERIFY(m_Store.GetEvent(list, a));
        QCOMPARE(w->AccidentProbability(HazardRow(h), list[0]), 0.0125);
        // The safe state always takes the path.
        QCOMPARE(w->SafeStateProbability(h), 1 - 0.3);
    }

    void softDeletes_data() { AddWalkColumn(); }
    void softDeletes()
    {
        QFETCH(QString, walk);
        CModelBuilder b(m_Store);
        const int h = b.Hazard(m_Sys, "soft deletes " + walk, 1e-6, 1);
        const int e1 = b.Event(m_Sys, h, 0, ParentAction::Root, "E1", 0.5);
        const int e2 = b.Event(m_Sys, h, e1, ParentAction::Yes, "E2", 0.4);
        const int below = b.Accident(m_Sys, h, e2, ParentAction::Yes, "below deleted", 1, 1);
        const int live = b.Accident(m_Sys, h, e1, ParentAction::No, "live", 1, 1);
        const int e3 = b.Event(m_Sys, h, e2, ParentAction::No, "E3", 0.9);
        const int own = b.Accident(m_Sys, h, e3, ParentAction::Yes, "own row deleted", 1, 1);
        // e2 is deleted, so 'below' and 'own' (under e3, which hangs on e2) both lie under a
        // deleted event, and 'own' is also deleted itself; only 'live' stays counted.
        QVERIFY(m_Store.MarkEventDeleted(e2) && m_Store.MarkEventDeleted(own));

        auto w = MakeWalk(walk);
        QVERIFY(w->HasDeletedAncestor(below));
        QVERIFY(w->HasDeletedAncestor(own));
        QVERIFY(!w->HasDeletedAncestor(live));
        // An id with no row counts as having a deleted ancestor, unlike a failed query in
        // storeFailureEndsTheWalk, which counts as live.
        QVERIFY(w->HasDeletedAncestor(987654)); // no such node
        const CEventTreeList counted = w->CountedAccidents(h);
        QCOMPARE(counted.size(), 1);
        QCOMPARE(counted[0].Event_ID, live);
        // Only 'live' on the No branch of e1 (p = 0.5) is counted, giving 1 - 0.5 = 0.5.
        QCOMPARE(w->SafeStateProbability(h), 0.5);
        CEventTreeList all;
        QVERIFY(w->GetAccidents(all, h));
        QCOMPARE(all.size(), 3); // deleted ones are listed too
    }

    void safeStateWithoutAccidents_data() { AddWalkColumn(); }
    void safeStateWithoutAccidents()
    {
        QFETCH(QString, walk);
        CModelBuilder b(m_Store);
        const int h = b.Hazard(m_Sys, "no accidents " + walk, 1e-6, 1);
        const int e1 = b.Event(m_Sys, h, 0, ParentAction::Root, "E1", 0.5);
        // The tree has events but no accidents, so nothing is taken from the safe state and it
        // stays 1.
        b.Event(m_Sys, h, e1, ParentAction::No, "E2", 0.5);
        auto w = MakeWalk(walk);
        QCOMPARE(w->SafeStateProbability(h), 1.0);
        QCOMPARE(FormatProbabilityText(w->SafeStateProbability(h)), QString("1"));
    }

    // Six digits after the point, tiny negatives print as "0" without a sign, and values from 2 up
    // keep a trailing point while 1 does not.
    void probabilityText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("quarter") << 0.25 << "0.25";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("rounds to zero") << 0.0000001 << "0";
        QTest::newRow("six digits") << 0.1234567 << "0.123457";
        QTest::newRow("rounds to one") << 0.9999999 << "1";
        QTest::newRow("just below zero") << -2.2e-16 << "0";
        QTest::newRow("two keeps its point") << 2.0 << "2.";
        QTest::newRow("ten keeps its point") << 10.0 << "10.";
    }
    void probabilityText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatProbabilityText(value), text);
    }

    // Random trees with random soft deletes: both walks give bit-identical answers.
    void walksAgreeOnRandomTrees()
    {
        // The fixed seed keeps the random trees the same on every run, so a failure can be
        // repeated.
        QRandomGenerator random(20261211);
        CModelBuilder b(m_Store);
        QList<int> hazards;
        // One transaction around all 40 trees keeps the build to a single commit.
        QVERIFY(m_Store.BeginTransaction());
        for (int t = 0; t < 40; ++t)
        {
            const int h = b.Hazard(m_Sys, QString("random %1").arg(t), 1e-5, 2);
            hazards.append(h);
            // Grow the tree breadth first over open branches.
            struct Open
            {
                int parent;
                int branch;
                int depth;
            };
            QList<Open> open{{0, ParentAction::Root, 0}};
            while (!open.isEmpty())
            {
                const Open o = open.takeFirst();
                const int roll = int(random.bounded(10));
                // Below the root a branch ends empty 2 times in 10; at the root it never does, so
                // each tree has at least one node.
                if (o.depth > 0 && roll < 2)
                    continue; // safe end
                // Depth 6 forces an accident, so every open branch closes and the loop ends.
                if (o.depth >= 6 || roll < 5)
                {
                    const int a = b.Accident(m_Sys, h, o.parent, o.branch, "A", 1, 1);
                    // About one accident in 8 and one event in 10 are soft-deleted, so deleted
                    // ancestors occur at every depth.
                    if (random.bounded(8) == 0)
                        m_Store.MarkEventDeleted(a);
                    continue;
                }
                const int e = b.Event(m_Sys, h, o.parent, o.branch, "E", random.generateDouble());
                if (random.bounded(10) == 0)
                    m_Store.MarkEventDeleted(e);
                open.append({e, ParentAction::Yes, o.depth + 1});
                open.append({e, ParentAction::No, o.depth + 1});
            }
        }
        QVERIFY(m_Store.CommitTransaction());

        CStepwiseEventTreeWalk stepwise(m_Store);
        CLoadedEventTreeWalk loaded(m_Store);
        int compared = 0;
        for (int h : hazards)
        {
            CEventTreeList a1, a2;
            QVERIFY(stepwise.GetAccidents(a1, h) && loaded.GetAccidents(a2, h));
            QCOMPARE(a1.size(), a2.size());
            for (qsizetype i = 0; i < a1.size(); ++i)
            {
                QCOMPARE(a1[i].Event_ID, a2[i].Event_ID);
                QCOMPARE(stepwise.HasDeletedAncestor(a1[i].Event_ID),
                         loaded.HasDeletedAncestor(a2[i].Event_ID));
                const double p1 = stepwise.PathProbability(h, a1[i]);
                const double p2 = loaded.PathProbability(h, a2[i]);
                // Plain == is used because QCOMPARE on doubles allows a fuzzy match; 17
                // significant digits show any difference in the last bit.
                QVERIFY2(p1 == p2,
                         qPrintable(QString("%1 != %2").arg(p1, 0, 'g', 17).arg(p2, 0, 'g', 17)));
                ++compared;
            }
            const double s1 = stepwise.SafeStateProbability(h);
            const double s2 = loaded.SafeStateProbability(h);
            QVERIFY(s1 == s2);
        }
        // Guards against a seed that would grow trees too small to compare much.
        QVERIFY(compared > 100);

        // The run walks the trees of the loaded version; its answers equal the reference's.
        CLoadedVersion version;
        // The version loads every hazard of the system, including those of other tests, hence the
        // filter below.
        QVERIFY(version.Load(m_Store, m_Sys));
        CLoadedEventTreeWalk batch(m_Store);
        qsizetype walked = 0;
        for (const CLoadedVersion::Hazard& hazard : version.Hazards())
        {
            const int h = hazard.row.Haz_ID;
            if (!hazards.contains(h))
                continue; // another case's hazard of the same system
            ++walked;
            // The batch walk only knows the trees handed to it, so Provide must come before
            // GetAccidents for that hazard.
            batch.Provide(h, hazard.tree);
            CEventTreeList list;
            QVERIFY(batch.GetAccidents(list, h));
            for (const CEventTree& a : list)
            {
                QCOMPARE(batch.HasDeletedAncestor(a.Event_ID),
                         stepwise.HasDeletedAncestor(a.Event_ID));
                QVERIFY(batch.PathProbability(h, a) == stepwise.PathProbability(h, a));
            }
        }
        // Each hazard built above must appear once in the loaded version.
        QCOMPARE(walked, hazards.size());
    }

    // Deep chains and damaged files: both walks give bit-identical answers for every accident,
    // including where the loaded tree's parents form a ring or leave the hazard.
    void walksAgreeOnDeepAndDamagedTrees_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("deep chain") << "chain";
        QTest::newRow("deep chain, an event deleted halfway") << "chain with deleted";
        QTest::newRow("ring of parents") << "ring";
        QTest::newRow("node its own parent") << "self";
        QTest::newRow("parent in another hazard") << "foreign parent";
        QTest::newRow("missing parent") << "missing parent";
    }
    void walksAgreeOnDeepAndDamagedTrees()
    {
        QFETCH(QString, shape);
        CModelBuilder b(m_Store);
        QRandomGenerator random(42);
        QVERIFY(m_Store.BeginTransaction());
        const int h = b.Hazard(m_Sys, "damaged " + shape, 1e-5, 2);
        // A chain: an accident on each event's Yes branch, the next event on its No branch.
        const int levels = shape.startsWith("chain") ? 250 : 6;
        QList<int> events;
        int parent = 0;
        int branch = ParentAction::Root;
        for (int level = 0; level < levels; ++level)
        {
            // Probabilities stay within 0.001 .. 0.999, so no branch makes a path exactly 0 or 1.
            const int e =
                b.Event(m_Sys, h, parent, branch, "E", 0.001 + 0.998 * random.generateDouble());
            b.Accident(m_Sys, h, e, ParentAction::Yes, "A", 1, 1);
            events.append(e);
            parent = e;
            branch = ParentAction::No;
        }
        b.Accident(m_Sys, h, parent, branch, "last", 1, 1);
        QVERIFY(m_Store.CommitTransaction());

        CEventTreeList rows;
        // Rewrites an event's parent and branch in the store, producing trees the builder alone
        // would not make.
        const auto reparent = [&](int eventId, int newParent, int newBranch)
        {
            rows.clear();
            QVERIFY(m_Store.GetEvent(rows, eventId) && rows.size() == 1);
            CEventTree row = rows.first();
            row.Event_ParentID = newParent;
            row.Event_ParentAction = newBranch;
            QVERIFY(m_Store.UpdateEvent(row, eventId));
        };
        if (shape == "chain with deleted")
            QVERIFY(m_Store.MarkEventDeleted(events[levels / 2]));
        else if (shape == "ring")
            reparent(events[1], events[4], ParentAction::Yes); // 1 -> 4 -> 3 -> 2 -> 1
        else if (shape == "self")
            reparent(events[2], events[2], ParentAction::No);
        else if (shape == "foreign parent")
        {
            // events[3] is moved under an event of another hazard whose own parent is then
            // deleted.
            const int other = b.Hazard(m_Sys, "other " + shape, 1e-5, 2);
            const int top = b.Event(m_Sys, other, 0, ParentAction::Root, "O", 0.37);
            const int below = b.Event(m_Sys, other, top, ParentAction::Yes, "P", 0.61);
            reparent(events[3], below, ParentAction::No);
            QVERIFY(m_Store.MarkEventDeleted(top));
        }
        else if (shape == "missing parent")
            reparent(events[3], 987654, ParentAction::Yes);

        CStepwiseEventTreeWalk stepwise(m_Store);
        CLoadedEventTreeWalk loaded(m_Store);
        CEventTreeList a1, a2;
        QVERIFY(stepwise.GetAccidents(a1, h) && loaded.GetAccidents(a2, h));
        QCOMPARE(a2.size(), a1.size());
        QCOMPARE(a1.size(), levels + 1);
        int counted = 0;
        // Deepest first, so that the loaded walk settles long stretches before short ones.
        for (qsizetype i = a1.size() - 1; i >= 0; --i)
        {
            QCOMPARE(a2[i].Event_ID, a1[i].Event_ID);
            const bool deleted = stepwise.HasDeletedAncestor(a1[i].Event_ID);
            QCOMPARE(loaded.HasDeletedAncestor(a2[i].Event_ID), deleted);
            counted += deleted ? 0 : 1;
            const double p1 = stepwise.PathProbability(h, a1[i]);
            const double p2 = loaded.PathProbability(h, a2[i]);
            QVERIFY2(p1 == p2, qPrintable(QString("accident %1: %2 != %3")
                                              .arg(a1[i].Event_ID)
                                              .arg(p1, 0, 'g', 17)
                                              .arg(p2, 0, 'g', 17)));
        }
        QVERIFY(stepwise.SafeStateProbability(h) == loaded.SafeStateProbability(h));
        // Every damaged shape must leave at least one accident not counted as live, while the
        // intact chain counts all 251.
        if (shape == "chain")
            QCOMPARE(counted, levels + 1);
        else
            QVERIFY(counted < levels + 1);
    }

    void storeFailureEndsTheWalk()
    {
        // A closed store fails every query: the walks keep the value and count nodes as live.
        CModelDatabase closed;
        CRecordingPrompter prompter;
        CStepwiseEventTreeWalk stepwise(closed);
        CLoadedEventTreeWalk loaded(closed);
        double v1 = 0.5, v2 = 0.5;
        // The value starts at 0.5 and must come back unchanged when the parent cannot be read.
        stepwise.AccumulatePathProbability(1, 1, ParentAction::Yes, v1);
        loaded.AccumulatePathProbability(1, 1, ParentAction::Yes, v2);
        QCOMPARE(v1, 0.5);
        QCOMPARE(v2, 0.5);
        QVERIFY(!stepwise.HasDeletedAncestor(1));
        QVERIFY(!loaded.HasDeletedAncestor(1));
    }
};

// The tests draw nothing on screen, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestEventTreeWalk)
#include "tst_EventTreeWalk.moc"
