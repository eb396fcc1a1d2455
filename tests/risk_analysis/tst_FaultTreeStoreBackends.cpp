/*
 * Builds fault trees as CFaultTreeRows, stores them with links from hazard and event fields in a
 * test database, and checks what the loaded version, the event tree walk, the uncertainty model
 * and the exchange code make of them. Write puts a system, its hazard and event tree, both trees
 * and two links into one transaction and reports failure with sys 0. Json exports a system through
 * the export reader so copies and imports are compared as whole files, and Count reads a table's
 * row count. Each slot's _data function adds one row per backend, and BACKEND_DATABASES opens that
 * row's database.
 */
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "model_edit/ModelRecovery.h"
#include "model_edit/VersionCopy.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/ModelExchange.h"
#include "model_exchange/ModelExportReader.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"
#include "risk_analysis/LoadedEventTreeWalk.h"
#include "risk_analysis/LoadedVersion.h"
#include "risk_analysis/ModelCheck.h"
#include "risk_analysis/UncertaintyAnalysis.h"
#include "risk_analysis/UncertaintyModel.h"

#include <QTemporaryDir>

#include <QTest>
#include <cmath>

// Fault trees in the store on both engines: the linked numbers the loaded version gives, a
// version copy, an export and its import carrying trees and links unchanged, removal for good,
// and links that cannot be resolved named by place in the check and refused by the import.
class TestFaultTreeStoreBackends : public QObject
{
    Q_OBJECT

    // Two trees sharing basic event C: TOP = 2-of-3 (A, B, C), SAFETY = C and not-house H false
    // (C or H). Closed forms: with a, b, c the probabilities,
    // P(TOP) = ab + ac + bc - 2abc, P(SAFETY) = c.
    static constexpr double a = 0.1, b = 0.2, c = 0.3;
    // With 0.1, 0.2 and 0.3 this is 0.02 + 0.03 + 0.06 - 0.012 = 0.098.
    static double Top() { return a * b + a * c + b * c - 2 * a * b * c; }

    // Node order matters: nodes[2] is A, whose distribution the refused write below replaces.
    static CFaultTreeRows Trees()
    {
        CFaultTreeRows rows;
        // Tree T has TOP as its top gate and tree S has SAFETY; the links name the trees by these
        // names.
        rows.trees = {{0, "T", "two of three", "TOP"}, {0, "S", "", "SAFETY"}};
        CFaultTreeRows::Node top;
        top.name = "TOP";
        top.kind = "atleast";
        top.min = 2;
        top.inputs = {"A", "B", "C"};
        CFaultTreeRows::Node safety;
        safety.name = "SAFETY";
        safety.kind = "or";
        safety.inputs = {"C", "H"};
        const auto basic = [](const char* name, double p)
        {
            CFaultTreeRows::Node n;
            n.name = QLatin1String(name);
            n.kind = CFaultTreeRows::Basic;
            n.probability = p;
            return n;
        };
        // B starts from probability 0 and takes its value from rate and exposure instead; log1p
        // gives ln(1 - 0.2) accurately, which the loaded rate's 1e-15 check depends on.
        CFaultTreeRows::Node bRate = basic("B", 0.0);
        // p = 1 - exp(-rate t) = b
        bRate.rate = -std::log1p(-b) / 10.0;
        bRate.exposure = 10.0;
        CFaultTreeRows::Node aNode = basic("A", a);
        // Beta(2, 18) has mean 2 / 20 = 0.1, matching a; the linked numbers use the point value.
        aNode.distribution = CDistribution(CDistribution::Kind::Beta, 2.0, 18.0);
        CFaultTreeRows::Node house;
        house.name = "H";
        house.kind = CFaultTreeRows::House;
        house.state = false;
        rows.nodes = {top, safety, aNode, bRate, basic("C", c), house};
        return rows;
    }

    struct Model
    {
        // Store ids of the system, hazard and root event; sys 0 means the write failed.
        int sys = 0, hazard = 0, root = 0;
    };
    // A system whose hazard's rate comes from T and whose root event's Yes probability from S
    // (or from the trees named).
    static Model Write(CTestDatabases& db, const QString& rateTree = "T",
                       const QString& eventTree = "S")
    {
        Model m;
        m.sys = db.AddSystem("Linked");
        // The stored rate 0.5 stays in place when the rate link cannot be resolved, as the
        // unresolved-links test checks.
        m.hazard = db.AddHazard(m.sys, "Rear unit", 0.5, 2.0);
        // The root event, linked to S, has one accident on its Yes branch and one on its No
        // branch.
        m.root = db.AddEvent(m.hazard, "Venting fails", 0, ParentAction::Root);
        db.AddEvent(m.hazard, "Runaway", m.root, ParentAction::Yes, EventType::Accident);
        db.AddEvent(m.hazard, "Stops", m.root, ParentAction::No, EventType::Accident);
        CModelDatabase& store = db.Model();
        // The && chain stops at the first failing step, so no commit follows a failed write.
        const bool ok =
            store.BeginTransaction() && Trees().WriteTrees(store, m.sys) &&
            CFaultTreeRows::WriteLink(store, {0, m.hazard, CUncertainty::Field::Rate, rateTree}) &&
            CFaultTreeRows::WriteLink(
                store, {0, m.root, CUncertainty::Field::YesProbability, eventTree}) &&
            store.CommitTransaction();
        if (!ok)
            m.sys = 0;
        return m;
    }

    // Returns an empty array when the export reader fails.
    static QByteArray Json(CModelDatabase& store, int sysId)
    {
        CExchangeModel model;
        CModelExportReader reader(store);
        if (!reader.Read(sysId, model))
            return {};
        return CJsonModelWriter::Write(model);
    }

    // Returns -1 when the query yields no row.
    static qint64 Count(CModelDatabase& store, const char* table)
    {
        QList<int> rows;
        store.Select(CSqlStatement(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)),
                     1, rows,
                     [](const auto& row)
                     {
                         int n = 0;
                         CRecordBinding::Take(row, 1, n);
                         return n;
                     });
        return rows.value(0, -1);
    }

    // One row per backend, so every test runs on each engine.
    static void Rows()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

private slots:
    void linkedNumbersComeFromTheTrees_data() { Rows(); }
    void linkedNumbersComeFromTheTrees()
    {
        BACKEND_DATABASES(db);
        const Model m = Write(db);
        QVERIFY(m.sys);
        CLoadedVersion version;
        QVERIFY(version.Load(db.Model(), m.sys));
        QVERIFY2(version.FaultTreeFault().isEmpty(), qPrintable(version.FaultTreeFault()));
        QVERIFY(version.LinkFaults().isEmpty());
        QCOMPARE(version.FaultTrees().Trees.size(), size_t(2));
        // One row for C, which both trees take.
        QCOMPARE(version.FaultTrees().BasicEvents.size(), size_t(3));
        const CHazard& hazard = version.Hazards().front().row;
        // The rate link replaces the stored 0.5 with P(TOP) = 0.098.
        QVERIFY(qAbs(hazard.Haz_Rate - Top()) < 1e-15);
        double yes = -1;
        // The root event's Yes probability, from S; it stays -1 if the root is not found, which
        // fails the check.
        for (const CEventTreeNode& node : version.Hazards().front().tree)
            if (node.event.Event_ID == m.root)
                yes = node.event.Event_YesProbability;
        QVERIFY(qAbs(yes - c) < 1e-15);
        // Only the rate field is linked; duration has no tree.
        QCOMPARE(version.LinkedTree(CUncertainty::Field::Rate, m.hazard), QStringLiteral("T"));
        QVERIFY(version.LinkedTree(CUncertainty::Field::Duration, m.hazard).isEmpty());
    }

    // A copy of the version, and an export imported again, give the same file; removal for
    // good leaves no row of the trees or links behind.
    void copyExportImportAndRemoval_data() { Rows(); }
    void copyExportImportAndRemoval()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter;
        CModelDatabase& store = db.Model();
        const Model m = Write(db);
        QVERIFY(m.sys);
        // The export is the reference each copy and import must reproduce byte for byte.
        const QByteArray original = Json(store, m.sys);
        QVERIFY(original.contains("\"rateFaultTree\": \"T\""));
        QVERIFY(original.contains("\"yesProbabilityFaultTree\": \"S\""));
        QVERIFY(original.contains("\"kind\": \"atleast\""));
        // The fault trees and links appear in format version 3 of the export.
        QVERIFY(original.contains("\"formatVersion\": 3"));

        CVersionCopy copier(store);
        CVersionCopy::Result copy;
        QVERIFY(copier.SaveAsNewVersion(m.sys, copy));
        QCOMPARE(Json(store, copy.Copy.Id), original);
        // Copying leaves the source system's export unchanged.
        QCOMPARE(Json(store, m.sys), original);

        QTemporaryDir dir;
        const QString file = dir.filePath("linked.json");
        QVERIFY(CModelExchange::Export(store, m.sys, CModelExchange::Format::Json, file));
        const CModelExchange::ImportResult imported = CModelExchange::Import(store, file);
        QVERIFY2(imported.status == CModelExchange::ImportStatus::Imported,
                 qPrintable(imported.faults.join('\n')));
        QCOMPARE(Json(store, imported.sysId), original);

        // Original, copy and import each hold six nodes and two links, giving 18 and 6.
        const qint64 nodes = Count(store, "FT_Node");
        const qint64 links = Count(store, "FT_Link");
        QCOMPARE(nodes, 18);
        QCOMPARE(links, 6);
        // The system must be marked deleted before it can be removed for good.
        QVERIFY(store.MarkSystemDeleted(imported.sysId));
        QVERIFY(CModelRecovery(store).DeleteSystemForGood(imported.sysId));
        QCOMPARE(Count(store, "FT_Node"), nodes - 6);
        QCOMPARE(Count(store, "FT_Link"), links - 2);
        // Two trees per system: six before removal, four after.
        QCOMPARE(Count(store, "Fault_Tree"), 4);
    }

    // An event tree whose two linked events take trees sharing basic event B: each accident's
    // probability is that of its path's whole formula, as enumerating the states of A, B, C
    // gives it; with trees that share nothing the product stays exactly as it was.
    void sharedEventsOnAPath_data() { Rows(); }
    void sharedEventsOnAPath()
    {
        BACKEND_DATABASES(db);
        CModelDatabase& store = db.Model();
        // mid is the Yes probability of the event between E1 and E2, on the path to both accidents
        // under E2.
        constexpr double pa = 0.1, pb = 0.25, pc = 0.4, pd = 0.3, mid = 0.7;
        for (const bool share : {true, false})
        {
            const int sys = db.AddSystem(share ? "Shared" : "Apart");
            const int h = db.AddHazard(sys, "H", 1.0, 1.0);
            const int e1 = db.AddEvent(h, "E1", 0, ParentAction::Root);
            const int e3 = db.AddEvent(h, "Between", e1, ParentAction::Yes, 0, mid);
            const int e2 = db.AddEvent(h, "E2", e3, ParentAction::Yes);
            const int a1 = db.AddEvent(h, "Both", e2, ParentAction::Yes, EventType::Accident);
            const int a2 = db.AddEvent(h, "First only", e2, ParentAction::No, EventType::Accident);
            db.AddEvent(h, "Neither", e1, ParentAction::No, EventType::Accident);
            CFaultTreeRows rows;
            // T1 = A or B; T2 = B and C (or D and C, sharing nothing).
            rows.trees = {{0, "T1", "", "G1"}, {0, "T2", "", "G2"}};
            CFaultTreeRows::Node g1, g2;
            g1.name = "G1", g1.kind = "or", g1.inputs = {"A", "B"};
            // With share, both trees take B; otherwise T2 takes D, which T1 does not.
            g2.name = "G2", g2.kind = "and", g2.inputs = {share ? "B" : "D", "C"};
            rows.nodes = {g1, g2};
            for (const auto& [name, p] : {std::pair{"A", pa}, {"B", pb}, {"C", pc}, {"D", pd}})
            {
                CFaultTreeRows::Node n;
                n.name = QLatin1String(name), n.kind = CFaultTreeRows::Basic, n.probability = p;
                rows.nodes.append(n);
            }
            QVERIFY(store.BeginTransaction());
            QVERIFY(rows.WriteTrees(store, sys));
            QVERIFY(CFaultTreeRows::WriteLink(store,
                                              {0, e1, CUncertainty::Field::YesProbability, "T1"}));
            QVERIFY(CFaultTreeRows::WriteLink(store,
                                              {0, e2, CUncertainty::Field::YesProbability, "T2"}));
            QVERIFY(store.CommitTransaction());

            // Every state of the basic events, each path's formula at once.
            double both = 0, firstOnly = 0;
            const double p[4] = {pa, pb, pc, pd};
            // All 16 states of A, B, C and D, bit i for event i; D's two weights add to 1, so it
            // leaves the sums unchanged when no tree takes it.
            for (int state = 0; state < 16; ++state)
            {
                double weight = 1;
                bool up[4];
                for (int i = 0; i < 4; ++i)
                {
                    up[i] = (state >> i & 1) != 0;
                    weight *= up[i] ? p[i] : 1 - p[i];
                }
                // both is P(T1 and T2) and firstOnly is P(T1 and not T2). With sharing, both = pb
                // * pc = 0.1 and firstOnly = 0.325 - 0.1 = 0.225.
                const bool t1 = up[0] || up[1];
                const bool t2 = (share ? up[1] : up[3]) && up[2];
                both += t1 && t2 ? weight : 0;
                firstOnly += t1 && !t2 ? weight : 0;
            }

            CLoadedVersion version;
            QVERIFY(version.Load(store, sys));
            const CLoadedVersion::Hazard& hazard = version.Hazards().front();
            // The loaded hazard has two joint paths when the trees share B and none when they do
            // not.
            QCOMPARE(hazard.jointPaths.size(), share ? 2 : 0);
            CLoadedEventTreeWalk walk(store);
            // The walk is given the loaded tree and joint paths, not those in the store.
            walk.Provide(h, hazard.tree, hazard.jointPaths);
            CEventTreeList accidents;
            QVERIFY(walk.GetAccidents(accidents, h));
            QHash<int, double> probability;
            for (const CEventTree& accident : accidents)
                probability.insert(accident.Event_ID,
                                   walk.AccidentProbability(hazard.row, accident));
            // With sharing Both is 0.7 * 0.1 = 0.07, not the product of the two yes probabilities,
            // 0.325 * 0.1 * 0.7 = 0.02275.
            QVERIFY2(qAbs(probability[a1] - mid * both) < 1e-15,
                     qPrintable(QString::number(probability[a1] / mid - both)));
            QVERIFY(qAbs(probability[a2] - mid * firstOnly) < 1e-15);
            if (!share)
            {
                // The product as the walk always took it, to the bit.
                const double t1 = 1 - (1 - pa) * (1 - pb), t2 = pd * pc;
                double yes1 = -1, yes2 = -1;
                for (const CEventTreeNode& node : hazard.tree)
                {
                    if (node.event.Event_ID == e1)
                        yes1 = node.event.Event_YesProbability;
                    if (node.event.Event_ID == e2)
                        yes2 = node.event.Event_YesProbability;
                }
                QVERIFY(qAbs(yes1 - t1) < 1e-15 && qAbs(yes2 - t2) < 1e-15);
                // Both takes E2's Yes, mid and E1's Yes; First only takes E2's No, 1 - yes2.
                QCOMPARE(probability[a1], yes2 * mid * yes1);
                QCOMPARE(probability[a2], (1 - yes2) * mid * yes1);
            }
        }
    }

    // Two hazards whose rates come from one tree of a basic event with a distribution: the
    // event is one input, drawn once a sample, so both hazards move with the same draw, and its
    // tornado bar moves both.
    void basicEventDrawnOncePerSample_data() { Rows(); }
    void basicEventDrawnOncePerSample()
    {
        BACKEND_DATABASES(db);
        CModelDatabase& store = db.Model();
        const int sys = db.AddSystem("Drawn");
        QList<int> hazards;
        for (const double duration : {1.0, 2.0})
        {
            // Both hazards take rate 0.5 and durations 1 and 2; the expected totals below are 3
            // times B's value, 3 being the sum of the durations.
            const int h = db.AddHazard(sys, QStringLiteral("D%1").arg(duration), 0.5, duration);
            const int root = db.AddEvent(h, "E", 0, ParentAction::Root, EventType::Event, 1.0);
            db.AddEvent(h, "A", root, ParentAction::Yes, EventType::Accident, 0.0, 1.0, 1.0f);
            hazards << h;
        }
        CFaultTreeRows rows;
        rows.trees = {{0, "T", "", "G"}};
        CFaultTreeRows::Node gate, basic, house;
        gate.name = "G", gate.kind = "and", gate.inputs = {"B", "ON"};
        basic.name = "B", basic.kind = CFaultTreeRows::Basic, basic.probability = 0.2;
        // Uniform on [0.1, 0.3], whose mean 0.2 matches the point probability.
        basic.distribution = CDistribution(CDistribution::Kind::Uniform, 0.1, 0.3);
        // House ON is true, so the and gate G takes B's value alone.
        house.name = "ON", house.kind = CFaultTreeRows::House, house.state = true;
        rows.nodes = {gate, basic, house};
        QVERIFY(store.BeginTransaction());
        QVERIFY(rows.WriteTrees(store, sys));
        for (const int h : hazards)
            QVERIFY(CFaultTreeRows::WriteLink(store, {0, h, CUncertainty::Field::Rate, "T"}));
        QVERIFY(store.CommitTransaction());

        CUncertaintyModel model;
        QVERIFY(model.Load(store, sys));
        // Two links to one tree still give a single uncertain input, B.
        QCOMPARE(model.Uncertain().size(), size_t(1));
        const int input = model.Uncertain().front();
        QVERIFY(model.IsBasicEvent(input));
        QCOMPARE(model.Inputs()[size_t(input)].itemLabel, QStringLiteral("B"));
        const std::vector<double> points = model.PointValues();
        // At point values the total is 3 * 0.2 = 0.6.
        QVERIFY(qAbs(model.Total(points.data()) - 3 * 0.2) < 1e-15);

        CUncertaintyAnalysis::Options options;
        options.samples = 100;
        options.seed = 3;
        options.threads = 2;
        CUncertaintyAnalysis::Result result;
        QVERIFY(CUncertaintyAnalysis::Run(model, options, result));
        for (int sample = 0; sample < options.samples; ++sample)
        {
            // Rebuilds each sample's draw of B from seed 3, the sample and the input index as 0.1
            // + 0.2u; the totals match it for every sample only if both hazards took the same
            // draw.
            const double drawn =
                0.1 + 0.2 * CUncertaintyAnalysis::Uniform(3, quint64(sample), quint64(input));
            QVERIFY2(qAbs(result.totals[size_t(sample)] - 3 * drawn) < 1e-12,
                     qPrintable(QString::number(sample)));
        }
        const std::vector<CUncertaintyAnalysis::TornadoBar> bars =
            CUncertaintyAnalysis::Tornado(model);
        QCOMPARE(bars.size(), size_t(1));
        // The bar ends at 0.1 + 0.2 * 0.05 = 0.11 and 0.1 + 0.2 * 0.95 = 0.29, times 3.
        QVERIFY(qAbs(bars.front().low - 3 * 0.11) < 1e-12);
        QVERIFY(qAbs(bars.front().high - 3 * 0.29) < 1e-12);
    }

    // A link to a tree the version lacks, or to trees with a gate under itself, keeps the
    // stored number and is named at its hazard or event; an import refuses both by place.
    void unresolvedLinksNamedAndRefused_data() { Rows(); }
    void unresolvedLinksNamedAndRefused()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter;
        CModelDatabase& store = db.Model();
        // The rate link names a tree the version lacks; the event link to S stays resolvable.
        const Model m = Write(db, "Missing", "S");
        QVERIFY(m.sys);
        CLoadedVersion version;
        QVERIFY(version.Load(store, m.sys));
        // The unresolved link keeps the stored rate.
        QCOMPARE(version.Hazards().front().row.Haz_Rate, 0.5);
        QStringList findings;
        QVERIFY(CModelCheck(store).Check(m.sys, &findings));
        QVERIFY2(findings.contains("H1 = Rear unit: HR from fault tree Missing: there is no fault "
                                   "tree Missing in this version"),
                 qPrintable(findings.join('\n')));

        // The store refuses a basic event whose distribution does not fit a probability.
        CFaultTreeRows unfit = Trees();
        // nodes[2] is A; a Lognormal(0.1, 3.0) distribution is refused as no fit for a
        // probability.
        unfit.nodes[2].distribution = CDistribution(CDistribution::Kind::Lognormal, 0.1, 3.0);
        QVERIFY(store.BeginTransaction());
        QVERIFY(!unfit.WriteTrees(store, m.sys));
        // The refused write's transaction is rolled back before the export below reads the store.
        store.RollbackTransaction();

        // The export still carries the link to Missing, which the first case reads unchanged.
        const QByteArray json = Json(store, m.sys);
        struct Case
        {
            const char* name;
            QByteArray from, to;
            QString fault;
        };
        // The replacement strings follow the writer's indentation of SAFETY's inputs; the cycle
        // case makes SAFETY take itself in place of H.
        const Case cases[] = {
            {"missing tree", "", "",
             "hazards[0].rateFaultTree: there is no fault tree Missing in the model"},
            {"cycle", "\"inputs\": [\n        \"C\",\n        \"H\"",
             "\"inputs\": [\n        \"C\",\n        \"SAFETY\"", "faultTrees: gate"},
            {"unknown input", "\"inputs\": [\n        \"C\",\n        \"H\"",
             "\"inputs\": [\n        \"C\",\n        \"NOWHERE\"",
             "faultTrees: gate SAFETY takes NOWHERE, which is no gate or event of the version"},
        };
        for (const Case& k : cases)
        {
            QByteArray bytes = json;
            if (!k.from.isEmpty())
            {
                QVERIFY2(bytes.contains(k.from), k.name);
                bytes.replace(k.from, k.to);
                // Only the change under test: the link to the missing tree goes.
                bytes.replace("\"rateFaultTree\": \"Missing\"", "\"rateFaultTree\": \"T\"");
            }
            CExchangeModel model;
            QStringList faults;
            QVERIFY2(!CJsonModelReader::Read(bytes, model, faults), k.name);
            // A case passes when any fault starts with its text; the cycle case checks only the
            // "faultTrees: gate" prefix.
            bool named = false;
            for (const QString& fault : faults)
                named = named || fault.startsWith(k.fault);
            QVERIFY2(named, qPrintable(QStringLiteral("%1: %2").arg(k.name, faults.join('\n'))));
        }
    }
};

QTEST_GUILESS_MAIN(TestFaultTreeStoreBackends)
#include "tst_FaultTreeStoreBackends.moc"
