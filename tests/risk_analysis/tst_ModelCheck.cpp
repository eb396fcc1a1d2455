/*
 * Tests CModelCheck's findings, comparing the exact strings. findings hands CheckHazard a
 * hand-built tree and a hazard rate, covering numbers out of range, unreachable or cyclic nodes, a
 * crowded branch, and products that leave the double range. distributionFarFromItsNumber builds a
 * one-hazard system in a fresh database and attaches one distribution to the hazard, its event or
 * its accident. It runs Check over the whole system and expects a finding only when the
 * distribution's mean is a factor of two or more from the stored number.
 */
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "risk_analysis/ModelCheck.h"

#include <QtTest>

#include <limits>

namespace
{
// Every node gets N 1, S 1 and a name "n<id>", which is what the findings quote. Each case changes
// just the field it is about.
CEventTreeNode Node(int id, int parent, int branch, int type, double yes = 0.5, int deleted = 0)
{
    CEventTreeNode node;
    node.event.Event_ID = id;
    node.event.Event_Name = QStringLiteral("n%1").arg(id);
    node.event.Event_ParentID = parent;
    node.event.Event_ParentAction = branch;
    node.event.Event_Type = type;
    node.event.Event_YesProbability = yes;
    node.event.Accident_Number = 1;
    node.event.Fatility = 1.0f;
    node.DeleteFlag = deleted;
    return node;
}

// A sound tree: event 1 at the root, accident 2 on its Yes branch, accident 3 on its No branch.
CEventTreeNodeList SoundTree()
{
    // The accident rate here is HR × D × C × N. With D 1 and Yes 0.5, each accident's C is 0.5.
    return {Node(1, 0, ParentAction::Root, EventType::Event),
            Node(2, 1, ParentAction::Yes, EventType::Accident),
            Node(3, 1, ParentAction::No, EventType::Accident)};
}
// Says which of the three items gets the distribution and under which field.
struct Uncertain
{
    int item = 0; // 0: the hazard, 1: its event, 2: its accident
    CUncertainty::Field field = CUncertainty::Field::Rate;
    CDistribution distribution;
};
} // namespace

// Registers the struct so that a QTest data column can hold it.
Q_DECLARE_METATYPE(Uncertain)

class TestModelCheck : public QObject
{
    Q_OBJECT
private slots:
    void findings_data()
    {
        QTest::addColumn<CEventTreeNodeList>("nodes");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QStringList>("findings");
        // A NaN rate is named with its printed text "nan".
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QString h = "H1 = Brake";
        QTest::newRow("sound") << SoundTree() << 1e-6 << QStringList();
        QTest::newRow("rate nan")
            << SoundTree() << nan
            << QStringList{h + ": the hazard rate is nan, not a number of zero or more"};

        CEventTreeNodeList tree = SoundTree();
        // Two faults on different nodes give two findings, in node order.
        tree[0].event.Event_YesProbability = 1.5;
        tree[2].event.Fatility = -2.0f;
        QTest::newRow("probability and S")
            << tree << 1e-6
            << QStringList{h + ", event \"n1\" (id 1): the probability is 1.5, outside 0..1",
                           h + ", accident \"n3\" (id 3): S is -2, not a number of zero or more"};

        tree = SoundTree();
        // Deleting the root event cuts off both accidents. Each gets its own finding naming that
        // ancestor.
        tree[0].DeleteFlag = 1;
        tree[0].event.Event_ParentID = 0;
        QTest::newRow("deleted parent")
            << tree << 1e-6
            << QStringList{h + ", accident \"n2\" (id 2): can never be reached: its ancestor "
                               "event \"n1\" (id 1) is deleted",
                           h + ", accident \"n3\" (id 3): can never be reached: its ancestor "
                               "event \"n1\" (id 1) is deleted"};

        tree = SoundTree();
        // The parent id 9 is not in the tree, so the finding names the bare id instead of a node.
        tree[2].event.Event_ParentID = 9;
        QTest::newRow("missing parent")
            << tree << 1e-6
            << QStringList{h + ", accident \"n3\" (id 3): can never be reached: its ancestor 9 "
                               "is missing"};

        // Event 1 hangs under 2 and 2 under 1, with no root. Both are reported as a cycle, not as
        // unreachable.
        tree = {Node(1, 2, ParentAction::Yes, EventType::Event),
                Node(2, 1, ParentAction::Yes, EventType::Event)};
        QTest::newRow("cycle") << tree << 1e-6
                               << QStringList{h + ", event \"n1\" (id 1): left out of the run: "
                                                  "its parents form a cycle",
                                              h + ", event \"n2\" (id 2): left out of the run: "
                                                  "its parents form a cycle"};

        tree = SoundTree();
        // A second accident on event 1's Yes branch. The finding counts the nodes on the branch
        // and lists their ids.
        tree << Node(4, 1, ParentAction::Yes, EventType::Accident);
        QTest::newRow("two on a branch")
            << tree << 1e-6
            << QStringList{h + ", event \"n1\" (id 1): its Yes branch holds 2 nodes (ids 2, 4)"};

        tree = SoundTree();
        // With Yes 0, accident 2 on the Yes branch can never be reached. Accident 3 on the No
        // branch has C = 1 and stays sound.
        tree[0].event.Event_YesProbability = 0.0;
        QTest::newRow("unreachable by probability")
            << tree << 1e-6
            << QStringList{h + ", accident \"n2\" (id 2): can never be reached: a branch on its "
                               "way has probability 0"};

        // Sound numbers whose products leave the range of a double.
        tree = SoundTree();
        // Accident 2's rate is 1e308 × 1 × 0.5 × 1e10 = 5e317, past the double range.
        tree[1].event.Accident_Number = 1e10;
        QTest::newRow("accident rate overflows")
            << tree << 1e308
            << QStringList{h + ", accident \"n2\" (id 2): the accident rate is inf, beyond the "
                               "largest number"};
        tree = SoundTree();
        // Accident 3's rate 1e300 × 0.5 = 5e299 fits, but the risk 5e299 × 1e30 does not.
        tree[2].event.Fatility = 1e30f;
        QTest::newRow("collective risk overflows")
            << tree << 1e300
            << QStringList{h + ", accident \"n3\" (id 3): the collective risk is inf, beyond the "
                               "largest number"};
        tree = SoundTree();
        // Each accident's rate is 5e307 and its risk 1.5e308, both finite. Their sum, 3e308, is
        // not.
        tree[1].event.Fatility = tree[2].event.Fatility = 3.0f;
        QTest::newRow("total overflows")
            << tree << 1e308
            << QStringList{h + ": the total collective risk is inf, beyond the largest number"};
        tree = SoundTree();
        // N 0 makes accident 2's rate 0, not 0 × inf. Accident 3 comes out at 1e308 × 0.5 × 1e-300
        // = 5e7, so there is no finding.
        tree[1].event.Accident_Number = 0.0;
        tree[2].event.Accident_Number = 1e-300;
        QTest::newRow("zero or a small factor brings it back") << tree << 1e308 << QStringList();
    }
    void findings()
    {
        QFETCH(CEventTreeNodeList, nodes);
        QFETCH(double, rate);
        QFETCH(QStringList, findings);
        CHazard hazard;
        hazard.Haz_Name = "Brake";
        hazard.Haz_Rate = rate;
        hazard.Haz_Duration = 1.0;
        // The label passed in is the prefix each finding starts with.
        QCOMPARE(CModelCheck::CheckHazard(hazard, nodes, "H1 = Brake"), findings);
    }

    // A distribution whose mean lies a factor of two or more from its number, as one left
    // behind when the number changed, is named; one near its number is not.
    void distributionFarFromItsNumber_data()
    {
        using Kind = CDistribution::Kind;
        using F = CUncertainty::Field;
        QTest::addColumn<Uncertain>("uncertain");
        QTest::addColumn<QString>("finding");
        const QString h = "H1 = Brake";
        const QString event = h + ", event \"Driver brakes\" (id 1): ";
        const QString accident = h + ", accident \"Collision\" (id 2): ";
        // The hazard: HR 3.2e-07, D 2; the event: Yes 0.5; the accident: N 4, S 10.
        QTest::newRow("rate's mean its value")
            << Uncertain{0, F::Rate, CDistribution(Kind::Lognormal, 3.2e-7, 10)} << QString();
        // 1.6e-7 / 3.2e-7 = 0.5, a factor of exactly two, so it is named.
        QTest::newRow("rate doubled, mean left behind")
            << Uncertain{0, F::Rate, CDistribution(Kind::Lognormal, 1.6e-7, 3)}
            << h + ": the lognormal distribution of HR has mean 1.6e-07, 0.5 times the value "
                   "3.2e-07";
        // 1.7e-7 / 3.2e-7 ≈ 0.53, inside the factor of two.
        QTest::newRow("just under the factor")
            << Uncertain{0, F::Rate, CDistribution(Kind::Lognormal, 1.7e-7, 3)} << QString();
        // The triangle's mean is (1 + 2 + 7) / 3 ≈ 3.33, only 1.67 times D 2.
        QTest::newRow("duration's triangle skewed but near")
            << Uncertain{0, F::Duration, CDistribution(Kind::Triangular, 1, 2, 7)} << QString();
        // The mean of uniform 5..7 is 6, three times D 2.
        QTest::newRow("duration's range far above")
            << Uncertain{0, F::Duration, CDistribution(Kind::Uniform, 5, 7)}
            << h + ": the uniform distribution of D has mean 6, 3 times the value 2";
        // The mean of beta(1, 9) is 1 / (1 + 9) = 0.1, against Yes 0.5.
        QTest::newRow("yes probability's beta far below")
            << Uncertain{1, F::YesProbability, CDistribution(Kind::Beta, 1, 9)}
            << event + "the beta distribution of the Yes probability has mean 0.1, 0.2 times "
                       "the value 0.5";
        // N is held under the Interaction field. A mean of 20 is five times N 4.
        QTest::newRow("N's normal far")
            << Uncertain{2, F::Interaction, CDistribution(Kind::Normal, 20, 1)}
            << accident + "the normal distribution of N has mean 20, 5 times the value 4";
        // S is held under the Cost field. A mean of 12 is 1.2 times S 10.
        QTest::newRow("S's normal near")
            << Uncertain{2, F::Cost, CDistribution(Kind::Normal, 12, 3)} << QString();
    }

    void distributionFarFromItsNumber()
    {
        QFETCH(Uncertain, uncertain);
        QFETCH(QString, finding);
        CRecordingPrompter prompter;
        // A fresh database for each row keeps the event and accident at ids 1 and 2, which the
        // expected texts quote. The two QCOMPAREs below hold the test to that.
        CTestDatabases db;
        QVERIFY(db.IsValid());
        const int sys = db.AddSystem("Line");
        const int haz = db.AddHazard(sys, "Brake", 3.2e-7, 2);
        const int event = db.AddEvent(haz, "Driver brakes", 0, ParentAction::Root);
        // The accident hangs on the No branch with N 4 and S 10.
        const int accident = db.AddEvent(haz, "Collision", event, ParentAction::No,
                                         EventType::Accident, 0.0, 4, 10.0f);
        QCOMPARE(event, 1);
        QCOMPARE(accident, 2);
        // Maps Uncertain::item (0, 1, 2) to the id of the row that gets the distribution.
        const int items[] = {haz, event, accident};
        QVERIFY(db.SetUncertainty(items[uncertain.item], uncertain.field, uncertain.distribution));
        QStringList findings;
        // Check returns true when it could run, and leaves the findings in the list, empty when
        // there are none.
        QVERIFY(CModelCheck(db.Model()).Check(sys, &findings));
        QCOMPARE(findings, finding.isEmpty() ? QStringList() : QStringList{finding});
    }
};

QTEST_GUILESS_MAIN(TestModelCheck)
#include "tst_ModelCheck.moc"
