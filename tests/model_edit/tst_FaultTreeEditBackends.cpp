/*
 * Tests two layers of fault tree editing: CFaultTreeEdit::Apply working on in-memory rows built by
 * Small(), and CModelEditor writing the same requests to a store on each backend. Apply answers
 * with an empty string when it accepts a request and with a message when it refuses one. The
 * backend tests build a tree through the editor and link it to an event or a hazard, then read the
 * linked figure back. In twoOfThreeLinkedAndUndone each submitted edit runs inside one CModelUndo
 * record, so the undo stack can take the whole build back and then replay it.
 */
#include "FaultTreeNodes.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "common/SessionState.h"
#include "model_edit/FaultTreeEdit.h"
#include "model_edit/HazardLog.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ModelUndo.h"
#include "model_store/EventTree.h"
#include "model_store/FaultTreeRows.h"
#include "model_store/ModelDatabase.h"

#include <QtTest>

// Fault tree changes: what Apply refuses and how the version's trees look after each change,
// and, on both engines, a 2-of-3 tree built step by step through the model editor, linked to an
// event's Yes probability, each step one undo step.
class TestFaultTreeEditBackends : public QObject
{
    Q_OBJECT

    using Rows = CFaultTreeRows;
    using Request = CFaultTreeEditRequest;
    using Kind = Request::Kind;

    // Builds a gate node with probability 0.0; min holds the threshold the atleast gates here use,
    // such as 2 for two of three, and other gates leave it 0.
    static Rows::Node Gate(const QString& name, const QString& kind, QStringList inputs = {},
                           int min = 0)
    {
        Rows::Node n = FaultTreeNode(name, kind, std::move(inputs), 0.0);
        n.min = min;
        return n;
    }
    static Rows::Node Basic(const QString& name, double p)
    {
        return FaultTreeNode(name, Rows::Basic, {}, p);
    }
    // Top (OR) takes G1 (AND of A and B) and C; D is under G1 of tree T only through G1.
    static Rows Small()
    {
        Rows rows;
        rows.trees << Rows::Tree{1, "T", "", "Top"};
        rows.nodes << Gate("Top", "or", {"G1", "C"}) << Gate("G1", "and", {"A", "B"})
                   << Basic("A", 0.1) << Basic("B", 0.2) << Basic("C", 0.3);
        // Numbers the nodes 1 to 5 in list order, so each node gets a distinct id.
        for (int i = 0; i < rows.nodes.size(); ++i)
            rows.nodes[i].id = i + 1;
        return rows;
    }
    static QStringList Names(const Rows& rows)
    {
        QStringList names;
        for (const Rows::Node& n : rows.nodes)
            names << n.name;
        return names;
    }
    // Returns a pointer into rows.nodes that is good only until rows changes, or nullptr if there
    // is no such name; the tests dereference it directly, so they depend on the name being there.
    static const Rows::Node* Named(const Rows& rows, const QString& name)
    {
        for (const Rows::Node& n : rows.nodes)
            if (n.name == name)
                return &n;
        return nullptr;
    }

    // One session shared by every CModelEditor that these tests create.
    CSessionState m_Session;

private slots:
    void applyRefuses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gate");
        QTest::addColumn<QString>("nodeName");
        QTest::addColumn<QString>("nodeKind");
        QTest::addColumn<double>("probability");
        QTest::addColumn<QString>("refusal");
        // The kind is stored as an int because the column is int; applyRefuses turns it back into
        // a Kind.
        const auto row = [](const char* tag, Kind kind, const char* name, const char* gate,
                            const char* nodeName, const char* nodeKind, double p,
                            const char* refusal)
        {
            QTest::newRow(tag) << int(kind) << name << gate << nodeName << nodeKind << p
                               << refusal;
        };
        row("name taken", Kind::AddNode, "", "Top", "A", "basic", 0.5, "named A already");
        row("empty name", Kind::AddNode, "", "Top", " ", "basic", 0.5, "enter the basic event");
        row("two lines", Kind::AddNode, "", "Top", "X\nY", "basic", 0.5, "one line");
        row("probability above 1", Kind::AddNode, "", "Top", "X", "basic", 1.5,
            "between 0 and 1");
        row("probability NaN", Kind::AddNode, "", "Top", "X", "basic", qQNaN(),
            "between 0 and 1");
        row("under an event", Kind::AddNode, "", "A", "X", "basic", 0.5, "only a gate");
        row("gate gone", Kind::AddNode, "", "Nope", "X", "basic", 0.5, "no longer");
        // G1 is already under Top, so adding Top as an input of G1 would put Top beneath itself.
        row("cycle", Kind::UseExisting, "Top", "G1", "", "", 0, "its own input");
        row("own input", Kind::UseExisting, "G1", "G1", "", "", 0, "its own input");
        // A is already an input of G1 in Small().
        row("twice", Kind::UseExisting, "A", "G1", "", "", 0, "already an input");
        row("move under itself", Kind::Move, "G1", "G1", "", "", 0, "its own input");
        // A is a basic event, so asking for house is a change of kind.
        row("kind change", Kind::EditNode, "A", "", "A", "house", 0, "keeps its kind");
        row("rename taken", Kind::EditNode, "A", "", "B", "basic", 0.1, "named B already");
        // A sits under G1 and not under Top, so there is no Top input to remove.
        row("remove not input", Kind::Remove, "A", "Top", "", "", 0, "no longer an input");
    }

    void applyRefuses()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, gate);
        QFETCH(QString, nodeName);
        QFETCH(QString, nodeKind);
        QFETCH(double, probability);
        QFETCH(QString, refusal);
        Rows rows = Small();
        Request r;
        r.kind = Kind(kind);
        r.name = name;
        r.gate = gate;
        // fromGate is Top for every row, so the move row asks to move G1 out of Top and into G1
        // itself.
        r.fromGate = QStringLiteral("Top");
        r.node.name = nodeName;
        r.node.kind = nodeKind;
        r.node.probability = probability;
        // Apply returns an empty QString when it accepts, as applyChanges checks; here each row
        // expects a message that contains the row's refusal text.
        const QString said = CFaultTreeEdit::Apply(rows, r);
        QVERIFY2(said.contains(refusal), qPrintable(said));
        // Only the node names are compared, which shows that no node was added, removed or
        // renamed.
        QCOMPARE(Names(rows), Names(Small())); // nothing changed
    }

    void applyChanges()
    {
        Rows rows = Small();
        // A rename follows into every gate's inputs and the tree's top.
        Request rename = Request::Of(Kind::EditNode);
        rename.name = "G1";
        // The new node lists no inputs, yet the check below shows G1's inputs A and B carried over
        // to Both.
        rename.node = Gate("Both", "atleast", {}, 2);
        QCOMPARE(CFaultTreeEdit::Apply(rows, rename), QString());
        QCOMPARE(Named(rows, "Top")->inputs, (QStringList{"Both", "C"}));
        QCOMPARE(Named(rows, "Both")->inputs, (QStringList{"A", "B"})); // inputs kept
        QCOMPARE(Named(rows, "Both")->kind, QStringLiteral("atleast"));

        // A shared event stays while a gate takes it; a removed subtree goes with its events.
        Request share = Request::Of(Kind::UseExisting);
        share.name = "A";
        share.gate = "Top";
        // A now has two parents, G1 (renamed Both) and Top, so removing Both below takes B, which
        // only Both held, but keeps A: Top, A, C are left.
        QCOMPARE(CFaultTreeEdit::Apply(rows, share), QString());
        Request remove = Request::Of(Kind::Remove);
        remove.name = "Both";
        remove.gate = "Top";
        QCOMPARE(CFaultTreeEdit::Apply(rows, remove), QString());
        QCOMPARE(Names(rows), (QStringList{"Top", "A", "C"}));

        // Cut and paste into a new gate; deleting the tree takes all it held and its links.
        Request add = Request::Of(Kind::AddNode);
        add.gate = "Top";
        add.node = Gate("G2", "or");
        QCOMPARE(CFaultTreeEdit::Apply(rows, add), QString());
        Request move = Request::Of(Kind::Move);
        move.name = "C";
        move.fromGate = "Top";
        move.gate = "G2";
        QCOMPARE(CFaultTreeEdit::Apply(rows, move), QString());
        QCOMPARE(Named(rows, "Top")->inputs, (QStringList{"A", "G2"}));
        QCOMPARE(Named(rows, "G2")->inputs, (QStringList{"C"}));
        // A link that names tree T, so that the tree rename and the tree delete can be seen to
        // carry it along.
        rows.links << Rows::Link{7, 42, CUncertainty::Field::Rate, "T"};
        Request renameTree = Request::Of(Kind::EditTree);
        renameTree.name = "T";
        renameTree.tree.name = "Brakes";
        QCOMPARE(CFaultTreeEdit::Apply(rows, renameTree), QString());
        QCOMPARE(rows.links.front().tree, QStringLiteral("Brakes"));
        Request drop = Request::Of(Kind::DeleteTree);
        drop.name = "Brakes";
        QCOMPARE(CFaultTreeEdit::Apply(rows, drop), QString());
        // Deleting Brakes removes its tree row, every node it held and the link that named it.
        QVERIFY(rows.trees.isEmpty());
        QVERIFY(rows.nodes.isEmpty());
        QVERIFY(rows.links.isEmpty());
    }

    void twoOfThreeLinkedAndUndone_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    void twoOfThreeLinkedAndUndone()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "Overspeed");
        const int root = db.AddEvent(haz, "Pipe monitor fails", 0, ParentAction::Root);
        db.AddEvent(haz, "Collision", root, ParentAction::Yes, EventType::Accident);
        CModelDatabase& store = db.Model();
        CModelUndo& undo = db.State().Undo();
        CModelEditor editor(store, m_Session);

        int steps = 0;
        // Runs each edit as one undo record, scoped by CFaultTreeEdit::Scope to the system and,
        // when given, a hazard; only written edits are counted, so steps can be compared with the
        // undo stack later.
        const auto submit = [&](const Request& r, int hazardId = 0)
        {
            bool ok = false;
            undo.Record(QStringLiteral("step"), CFaultTreeEdit::Scope(store, sys, hazardId),
                        [&] { ok = editor.Submit(r, nullptr).Written(); });
            steps += ok ? 1 : 0;
            return ok;
        };
        Request tree = Request::Of(Kind::AddTree);
        tree.versionId = sys;
        tree.tree.name = "Pressure";
        tree.node = Gate("Two of three", "atleast", {}, 2);
        // The tree's top is an atleast gate with threshold 2 and no inputs yet; the three sensors
        // are added under it next.
        QVERIFY(submit(tree));
        const double p = 0.1;
        for (const char* sensor : {"S1", "S2", "S3"})
        {
            Request add = Request::Of(Kind::AddNode);
            add.versionId = sys;
            add.gate = "Two of three";
            add.node = Basic(sensor, p);
            QVERIFY(submit(add));
        }
        Request link = Request::Of(Kind::Link);
        link.versionId = sys;
        link.link = {0, root, CUncertainty::Field::YesProbability, "Pressure"};
        // The link writes the root event's Yes probability under hazard haz, so the hazard is
        // passed to widen the undo scope.
        QVERIFY(submit(link, haz));
        const auto yes = [&]
        {
            CEventTreeList nodes;
            store.GetEvent(nodes, root);
            return nodes.isEmpty() ? -1.0 : nodes.front().Event_YesProbability;
        };
        // For two of three with p each, P = 3p²(1−p) + p³ = 3p² − 2p³; with p = 0.1 that is 0.03 −
        // 0.002 = 0.028.
        QCOMPARE(yes(), 3 * p * p - 2 * p * p * p);

        // A changed sensor moves the linked number with it, in the same step.
        Request edit = Request::Of(Kind::EditNode);
        edit.versionId = sys;
        edit.name = "S3";
        edit.node = Basic("S3", 0.5);
        QVERIFY(submit(edit));
        // With inputs p, p and q = 0.5, P = p² + 2pq − 2p²q = 0.01 + 0.1 − 0.01 = 0.1.
        QCOMPARE(yes(), p * p + 2 * p * 0.5 - 2 * p * p * 0.5);
        // A refusal writes nothing and says why.
        QString refusal;
        Request taken = Request::Of(Kind::AddNode);
        taken.versionId = sys;
        taken.gate = "Two of three";
        taken.node = Basic("S1", 0.2);
        // This request goes straight to the editor rather than through submit, so no undo record
        // is made and steps does not change.
        QCOMPARE(editor.Submit(taken, &refusal).status, CEditResult::Status::Refused);
        QVERIFY(refusal.contains("S1"));

        // One entry for each written step: the tree, three sensors, the link and the edit of S3,
        // six in all.
        QCOMPARE(undo.Stack().count(), steps);
        QVERIFY(undo.Undo()); // the edit of S3, with the number it moved
        QCOMPARE(yes(), 3 * p * p - 2 * p * p * p);
        // Undoing the rest takes back the link, the sensors and the tree, which leaves the version
        // with no fault tree rows.
        while (undo.Stack().canUndo())
            QVERIFY(undo.Undo());
        Rows rows;
        QVERIFY(rows.Read(store, sys));
        QVERIFY(rows.IsEmpty());
        // Redoing every step rebuilds the tree, the link and the moved probability.
        while (undo.Stack().canRedo())
            QVERIFY(undo.Redo());
        QVERIFY(rows.Read(store, sys));
        QCOMPARE(Names(rows), (QStringList{"Two of three", "S1", "S2", "S3"}));
        QCOMPARE(rows.links.size(), 1);
        QCOMPARE(yes(), p * p + 2 * p * 0.5 - 2 * p * p * 0.5);
    }

    // A controlled hazard whose rate comes from a tree opens again when a change of the tree
    // moves the rate, and stays as it is when the change moves no figure.
    void changedTreeReopensItsHazard_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }

    void changedTreeReopensItsHazard()
    {
        BACKEND_DATABASES(db);
        CRecordingPrompter prompter;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "Overspeed");
        CModelDatabase& store = db.Model();
        CModelEditor editor(store, m_Session);
        // Of takes the version as its second argument, in place of setting versionId separately.
        Request tree = Request::Of(Kind::AddTree, sys);
        tree.tree.name = "Pressure";
        tree.node = Gate("Top", "or");
        QVERIFY(editor.Submit(tree, nullptr).Written());
        Request add = Request::Of(Kind::AddNode, sys);
        add.gate = "Top";
        add.node = Basic("S1", 1e-3);
        QVERIFY(editor.Submit(add, nullptr).Written());
        Request link = Request::Of(Kind::Link, sys);
        link.link = {0, haz, CUncertainty::Field::Rate, "Pressure"};
        QVERIFY(editor.Submit(link, nullptr).Written());

        CHazardLog log(db.State(), sys);
        // Measure 1 is taken to Implemented before the status is set, because the hazard log
        // allows Controlled only once every measure is at least Implemented.
        QCOMPARE(log.AddMeasure("H1", "Second sensor", "Ann"), CHazardLog::Outcome::Done);
        QCOMPARE(log.SetMeasure("H1", 1, "Implemented", {}), CHazardLog::Outcome::Done);
        QCOMPARE(log.SetStatus("H1", "Controlled", {}, {}), CHazardLog::Outcome::Done);
        const auto status = [&]
        {
            QList<CHazardLog::Hazard> hazards;
            return log.Read(hazards) && !hazards.isEmpty() ? hazards.front().status : QString();
        };

        // This edit changes only the description; S1 keeps 1e-3, so the rate the tree gives does
        // not move and the hazard stays Controlled.
        Request describe = Request::Of(Kind::EditNode, sys);
        describe.name = "S1";
        describe.node = Basic("S1", 1e-3);
        describe.node.description = "Pressure switch";
        QVERIFY(editor.Submit(describe, nullptr).Written());
        QCOMPARE(status(), QStringLiteral("Controlled"));
        // A copy of the same request with only the probability raised from 1e-3 to 2e-3; the
        // tree's OR top has the single input S1, so the linked rate moves and the hazard opens
        // again.
        Request worse = describe;
        worse.node.probability = 2e-3;
        QVERIFY(editor.Submit(worse, nullptr).Written());
        QCOMPARE(status(), QStringLiteral("Open"));
    }
};

QTEST_GUILESS_MAIN(TestFaultTreeEditBackends)
#include "tst_FaultTreeEditBackends.moc"
