/*
 * Checks how two versions of a system are compared. Each test builds a model, copies it through
 * CVersionPair, may edit one side, and runs Compare into a CVersionDiff. The diff is then read
 * three ways: as change lines from CDiffWriter, as per-hazard risks and totals, and as the
 * comparison window's rows from CDiffTreeRows. TreeRowTexts flattens those rows to one string
 * each, so a whole tree compares with one QCOMPARE. The data-driven case pairs each Mutation with
 * its expected lines, risk table, flipped verdicts and rows. The other tests cover a version
 * against its own copy, agreement with a real run, names, repeated siblings and a large model.
 */
#include "../../bench/common/ModelGenerator.h"
#include "BrakeModel.h"
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "SampleModel.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "common/NumberText.h"
#include "model_edit/DiffTreeRows.h"
#include "model_edit/DiffWriter.h"
#include "model_edit/SystemOutline.h"
#include "model_edit/SystemVersions.h"
#include "model_edit/VersionCopy.h"
#include "model_edit/VersionDiff.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QTest>

#include <functional>

namespace
{
// A change written into version 2 (the rows of the original, which the copy left as they were).
using Mutation = std::function<bool(CTestDatabases&, const CBrakeModel&)>;
// Expected TCR per hazard whose risk changed: name -> {old, new}; a missing side is NaN.
using RiskTable = QMap<QString, QPair<double, double>>;

// Keeps only the total-risk text of each result row a run reports, in the order reported, so
// totalsAreTheRunsOwn can compare it with the diff's figures. Accident-rate and collective-risk
// rows are dropped, and ClearResults empties the list.
class CHazardRowSink : public CResultSink
{
public:
    void ClearResults() override { totals.clear(); }
    void AddResultRow(const ResultRow& row) override { totals.append(row.TotalRiskText); }
    void AddAccidentRateRow(const ResultRow&) override {}
    void AddCollectiveRiskRow(const ResultRow&) override {}
    QStringList totals;
};

// Same breaks out to the final return instead of returning inside the switch. TreeRowTexts never
// asks for it, because it prints a state only for rows that are not Same.
QString StateName(CDiffTreeRows::State state)
{
    switch (state)
    {
    case CDiffTreeRows::State::Added:
        return "added";
    case CDiffTreeRows::State::Removed:
        return "removed";
    case CDiffTreeRows::State::Changed:
        return "changed";
    case CDiffTreeRows::State::Same:
        break;
    }
    return "same";
}

// The rows of the comparison window's tree, one a line: "<depth> <label> [<state>] <change
// text> <ΔTCR>{<key>: <old> -> <new>; ...}", the parts after the label only where they are not
// empty.
QStringList TreeRowTexts(const CVersionDiff& diff)
{
    QStringList texts;
    for (const CDiffTreeRows::Row& row : CDiffTreeRows::Build(diff))
    {
        // Depth comes first so the expected strings encode nesting; "3 Yes: Collision" is a
        // third-level row under Signal.
        QString text = QString::number(row.depth) + ' ' + row.label;
        // An unchanged row keeps only depth and label, which is why Unchanged() lists bare names.
        if (row.state != CDiffTreeRows::State::Same)
            text += " [" + StateName(row.state) + "] " + row.changeText;
        // The ΔTCR text is added for any row that has one, whatever its state. " shared" marks a
        // delta the change does not own alone, as for both edits in "two changes in one hazard".
        if (!row.deltaText.isEmpty())
            text += ' ' + row.deltaText + (row.sharedDelta ? " shared" : "");
        // Each field renders as "key: old -> new". An empty side prints as nothing, so an added
        // item reads "title:  -> Slip" with two spaces.
        QStringList fields;
        for (const CModelChange::Field& field : row.fields)
            fields << field.key + ": " + field.oldValue + " -> " + field.newValue;
        if (!fields.isEmpty())
            text += " {" + fields.join("; ") + '}';
        texts << text;
    }
    return texts;
}

// The Brake model's rows when nothing changed: hazards before parts, Yes before No.
QStringList Unchanged()
{
    // Depth-first order: system Brake, hazard Overspeed with its tree (Signal, then its Yes and No
    // branches, with Derail under No), subsystem Sub with Fire and its accident Burn, then Other.
    // The cases index this list: 2 is Signal, 4 is "No: Brake fails", 5 is Derail.
    return {"0 Brake",       "1 Overspeed", "2 Signal", "3 Yes: Collision", "3 No: Brake fails",
            "4 Yes: Derail", "1 Sub",       "2 Fire",   "3 Burn",           "1 Other"};
}

// Takes the list by value, so each call returns a changed copy and nested calls can replace two
// rows of one list.
QStringList With(QStringList rows, int at, const QString& row)
{
    rows[at] = row;
    return rows;
}

// Slip and its accident after Fire below Sub.
QStringList AddedRows()
{
    QStringList rows = Unchanged();
    // An added item shows what it holds.
    rows.insert(9, "2 Slip [added] added +2.000e-01 shared {title:  -> Slip; rate:  -> 2e-06; "
                   "duration:  -> 1; mode:  -> manual; status:  -> Open}");
    // Slip goes in at 9, after Burn and before Other, and Skid at 10 one level deeper, which
    // pushes Other to 11.
    rows.insert(10, "3 Skid [added] added +2.000e-01 shared {title:  -> Skid; probability:  -> "
                    "0; interaction:  -> 1; cost:  -> 100000}");
    return rows;
}

// Fire with its accident leaves Sub for Other.
QStringList MovedRows()
{
    QStringList rows = Unchanged();
    // Drops Fire and Burn (7 and 8) from under Sub. The moved pair is appended after Other at
    // depths 2 and 3, so the tree shows Fire under its new parent.
    rows.remove(7, 2);
    rows << "2 Fire [changed] moved (from Brake / Sub / Fire) 0.000e+00 "
            "{place: Brake / Sub -> Brake / Other}"
         << "3 Burn";
    return rows;
}
} // namespace

// Registering the std::function and QMap aliases lets QTest::addColumn and QFETCH carry them in a
// test's data.
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(RiskTable)

class TestVersionDiff : public QObject
{
    Q_OBJECT

private slots:
    void oneKindOfChange_data()
    {
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<RiskTable>("risks");
        QTest::addColumn<QStringList>("verdictsChanged");
        QTest::addColumn<QStringList>("treeRows"); // as the comparison window lists them
        // NaN marks the missing side of a risk pair, since an added hazard has no old TCR and a
        // removed one no new TCR. The test compares whether each side is NaN rather than comparing
        // values.
        const double none = qQNaN();

        // Slip is a new hazard whose whole risk, 0.2, is new. Both lines carry that hazard ΔTCR,
        // and the total goes from 1.3 to 1.5.
        QTest::newRow("added hazard")
            << Mutation([](CTestDatabases& db, const CBrakeModel& m)
                        { return AddSlip(db.Model(), m); })
            << QStringList{"added hazard Brake / Sub / Slip [hazard ΔTCR +2.000e-01]",
                           "added accident Brake / Sub / Slip / Skid [hazard ΔTCR +2.000e-01]"}
            << RiskTable{{"Slip", {none, 0.2}}} << QStringList() << AddedRows();

        // Derail's CR is 0.2 before the change (C = 0.5 x 0.2), so deleting it takes Overspeed
        // from 1.2 to 1.0. Its row stays in the tree, marked removed, with every field going to
        // empty.
        QTest::newRow("removed accident")
            << Mutation([](CTestDatabases& db, const CBrakeModel& m)
                        { return db.Model().MarkEventDeleted(m.derail); })
            << QStringList{"removed accident Brake / Overspeed / Signal / Brake fails / Derail "
                           "[ΔTCR -2.000e-01]"}
            << RiskTable{{"Overspeed", {1.2, 1.0}}} << QStringList()
            << With(Unchanged(), 5,
                    "4 Yes: Derail [removed] removed -2.000e-01 {title: Derail -> ; probability: "
                    "0 -> ; interaction: 2 -> ; cost: 500000 -> }");

        // Collision: C = 0.25, CR = 0.5; Derail: C = 0.75 x 0.2, CR = 5e5 x 2 x 2e-6 x 0.15 = 0.3.
        QTest::newRow("changed yes probability")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m) {
                       // With Yes at 0.25, the No branch rises from 0.5 to 0.75. Collision falls
                       // 1.0 -> 0.5 and Derail rises 0.2 -> 0.3, so Overspeed goes 1.2 -> 0.8, a
                       // ΔTCR of -0.4 credited to Signal alone.
                       return UpdateEvent(db.Model(), m.signal,
                                          [](CEventTree& e) { e.Event_YesProbability = 0.25; });
                   })
            << QStringList{"changed event Brake / Overspeed / Signal: yesProbability 0.5 -> 0.25 "
                           "[ΔTCR -4.000e-01]"}
            << RiskTable{{"Overspeed", {1.2, 0.8}}} << QStringList()
            << With(Unchanged(), 2,
                    "2 Signal [changed] changed -4.000e-01 {yesProbability: 0.5 -> 0.25}");

        // A rename changes name and title but no figure, so no hazard's risk moves (empty
        // RiskTable), the ΔTCR is 0 and the line quotes the old name.
        QTest::newRow("renamed event")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m)
                   {
                       return UpdateEvent(db.Model(), m.brakeFails,
                                          [](CEventTree& e)
                                          { e.Event_Name = e.Event_Title = "Brakes fail"; });
                   })
            << QStringList{"renamed event Brake / Overspeed / Signal / Brakes fail (was \"Brake "
                           "fails\"): title \"Brake fails\" -> \"Brakes fail\" [ΔTCR 0.000e+00]"}
            << RiskTable() << QStringList()
            << With(Unchanged(), 4,
                    "3 No: Brakes fail [changed] renamed (was \"Brake fails\") 0.000e+00 {name: "
                    "Brake fails -> Brakes fail; title: Brake fails -> Brakes fail}");

        // Moving Fire from Sub to Other leaves its risk as it was. The change is reported through
        // a place field and the old path.
        QTest::newRow("moved hazard")
            << Mutation([](CTestDatabases&, const CBrakeModel& m)
                        { return MoveHazard(m.fire, m.other); })
            << QStringList{"moved hazard Brake / Other / Fire (from Brake / Sub / Fire) "
                           "[ΔTCR 0.000e+00]"}
            << RiskTable() << QStringList() << MovedRows();

        // Overspeed's 1.2 is within 5 but not within 1.15.
        QTest::newRow("changed ASPL flips a verdict")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m) {
                       // Sys_TIR, shown as aspl, moves no risk, so the system row has no ΔTCR.
                       // Overspeed is still expected among the changed risks, with 1.2 on both
                       // sides, because its verdict flips. Its Changed() therefore covers the
                       // verdict as well as the value.
                       return UpdateSystem(db.Model(), m.system,
                                           [](CSystem& s) { s.Sys_TIR = 1.15; });
                   })
            << QStringList{"changed system Brake: aspl 5 -> 1.15"}
            << RiskTable{{"Overspeed", {1.2, 1.2}}} << QStringList{"Overspeed"}
            << With(Unchanged(), 0, "0 Brake [changed] changed {aspl: 5 -> 1.15}");

        // HR doubled and Collision's S halved: Collision CR 1.0, Derail CR 0.4. Neither change
        // has a share of its own.
        QTest::newRow("two changes in one hazard")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m)
                   {
                       // The two edits are joined by &&, so a failed first update skips the second
                       // and fails the row. Doubled rate and halved cost give Collision 1.0 and
                       // Derail 0.4. Overspeed's 1.4 is then +0.2, printed on both lines as the
                       // hazard's ΔTCR.
                       return UpdateHazard(db.Model(), m.overspeed,
                                           [](CHazard& h) { h.Haz_Rate = 2e-6; }) &&
                              UpdateEvent(db.Model(), m.collision,
                                          [](CEventTree& e) { e.Fatility = 5e5f; });
                   })
            << QStringList{"changed hazard Brake / Overspeed: rate 1e-06 -> 2e-06 [hazard ΔTCR "
                           "+2.000e-01]",
                           "changed accident Brake / Overspeed / Signal / Collision: cost 1e+06 -> "
                           "5e+05 "
                           "[hazard ΔTCR +2.000e-01]"}
            << RiskTable{{"Overspeed", {1.2, 1.4}}} << QStringList()
            << With(With(Unchanged(), 1,
                         "1 Overspeed [changed] changed +2.000e-01 shared {rate: 1e-06 -> 2e-06}"),
                    3,
                    "3 Yes: Collision [changed] changed +2.000e-01 shared {cost: 1000000 -> "
                    "500000}");
    }

    void oneKindOfChange()
    {
        QFETCH(Mutation, mutation);
        QFETCH(QStringList, lines);
        QFETCH(RiskTable, risks);
        QFETCH(QStringList, verdictsChanged);
        QFETCH(QStringList, treeRows);

        // The model is built before Copy so both versions start equal. The mutation runs after it,
        // so every difference the diff finds comes from the mutation.
        CVersionPair pair;
        const CBrakeModel model = CBrakeModel::Build(pair.db.Model());
        QVERIFY(model.fire);
        QVERIFY(pair.Copy(model.system));
        QVERIFY(mutation(pair.db, model));

        // A known open system and a valid-results flag are set before Compare, so the checks after
        // it show Compare leaves both as set. 4711 is only a marker value.
        pair.db.State().m_Session.SetResultsValid(true);
        pair.db.State().m_Session.SetOpenSystemId(4711);
        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        // The comparison leaves the open system and the run's flag as they were.
        QCOMPARE(pair.db.State().m_Session.OpenSystemId(), 4711);
        QVERIFY(pair.db.State().m_Session.ResultsValid());
        QCOMPARE(diff.From().version, 1);
        QCOMPARE(diff.To().version, 2);

        QStringList actual;
        // The lines follow the order of diff.Changes(), which the expected lists mirror.
        for (const CModelChange& change : diff.Changes())
            actual << CDiffWriter::ChangeLine(diff, change);
        QCOMPARE(actual, lines);
        QVERIFY(!diff.Equal());

        // Collects only hazards whose risk Changed(), with absent sides turned to NaN, so the keys
        // must match the expected table exactly.
        RiskTable changed;
        for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
        {
            if (risk.Changed())
                changed.insert(risk.name,
                               {risk.oldRisk.value_or(qQNaN()), risk.newRisk.value_or(qQNaN())});
        }
        QCOMPARE(changed.keys(), risks.keys());
        // Sums new minus old over the expected table, counting a missing side as 0, so an added
        // hazard contributes its full new risk. The total check then needs NewTotal = OldTotal +
        // delta, e.g. 1.3 + 0.2 for the added hazard.
        double delta = 0.0;
        for (auto it = risks.cbegin(); it != risks.cend(); ++it)
        {
            // value() returns a zero pair for a missing key, but the key comparison above has
            // already failed in that case.
            const auto [oldRisk, newRisk] = changed.value(it.key());
            QCOMPARE(qIsNaN(oldRisk), qIsNaN(it->first));
            QCOMPARE(qIsNaN(newRisk), qIsNaN(it->second));
            if (!qIsNaN(oldRisk))
                QVERIFY(qAbs(oldRisk - it->first) < 1e-12);
            if (!qIsNaN(newRisk))
                QVERIFY(qAbs(newRisk - it->second) < 1e-12);
            delta +=
                (qIsNaN(it->second) ? 0.0 : it->second) - (qIsNaN(it->first) ? 0.0 : it->first);
        }
        // Every case starts from the same Brake model, whose total TCR is 1.3.
        QVERIFY(qAbs(diff.OldTotal() - 1.3) < 1e-12);
        QVERIFY(qAbs(diff.NewTotal() - diff.OldTotal() - delta) < 1e-12);
        QCOMPARE(diff.VerdictsChanged(), verdictsChanged);
        QCOMPARE(TreeRowTexts(diff), treeRows);
    }

    // The figures are the run's own: each TCRj reads as the run's Result list shows it.
    void totalsAreTheRunsOwn()
    {
        CVersionPair pair;
        const CSampleModel sample = CSampleModel::Build(pair.db);
        QVERIFY(pair.Copy(sample.system));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        CHazardRowSink sink;
        // The run takes its system from the session, so the open system is pointed at the sample
        // before RunSystem. The sink collects the totals in the order the run reports them.
        pair.db.State().m_Session.SetOpenSystemId(sample.system);
        CSystemRun run(pair.db.State(), &sink);
        run.RunSystem();
        QStringList fromDiff;
        for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
        {
            // With nothing edited, both sides must exist and match. Each is formatted the way the
            // run's result rows write it.
            QVERIFY(risk.newRisk && risk.oldRisk);
            QCOMPARE(*risk.newRisk, *risk.oldRisk);
            fromDiff << FormatScientific(*risk.newRisk) + " Dollars/Train Mile";
        }
        // The run reports four hazards. They must equal the first four of the diff's list in
        // order, and the diff may list more after them.
        QCOMPARE(sink.totals.size(), 4);
        QCOMPARE(fromDiff.mid(0, sink.totals.size()), sink.totals);
    }

    // Two subsystems of one name, quotes, non-ASCII names and Recover window rows: a version
    // against its own copy, whose rows all have new identifiers, is equal.
    void versionAgainstItsCopy()
    {
        CVersionPair pair;
        const CSampleModel sample = CSampleModel::Build(pair.db);
        QVERIFY(pair.Copy(sample.system));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        QVERIFY(diff.Equal());
        QVERIFY(diff.Changes().isEmpty());
        QVERIFY(CDiffWriter::TextLines(diff).isEmpty());
        QCOMPARE(diff.NewTotal(), diff.OldTotal());
        QVERIFY(diff.VerdictsChanged().isEmpty());
        for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
            QVERIFY(!risk.Changed());
        // The window shows every item, none marked.
        const QList<CDiffTreeRows::Row> rows = CDiffTreeRows::Build(diff);
        // One tree row per compared item, and more than the system row alone, so an equal diff
        // still shows the whole model.
        QCOMPARE(rows.size(), diff.Items().size());
        QVERIFY(rows.size() > 1);
        for (const CDiffTreeRows::Row& row : rows)
            QVERIFY(row.state == CDiffTreeRows::State::Same && row.changeText.isEmpty());
    }

    // A name may hold what looks like a placeholder of a text: it is shown as it is, in the
    // header lines, the live versions' labels and the system tree alike.
    void namesWithPercentSigns()
    {
        CVersionPair pair;
        const CBrakeModel model = CBrakeModel::Build(pair.db.Model(), "Brake %2 %1");
        QVERIFY(pair.Copy(model.system));
        QVERIFY(UpdateEvent(pair.db.Model(), model.signal,
                            [](CEventTree& e) { e.Event_YesProbability = 0.25; }));
        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        // Given as a format to QString::arg, a name like "Brake %2 %1" would have its markers
        // replaced. The header lines must show it as it is.
        QCOMPARE(CDiffWriter::TextLines(diff).mid(0, 2),
                 (QStringList{"--- Brake %2 %1 (Version = 1)", "+++ Brake %2 %1 (Version = 2)"}));
        CSystemVersions versions;
        QVERIFY(versions.Read(pair.db.Model(), "Brake %2 %1"));
        QCOMPARE(versions.All().size(), 2);
        QCOMPARE(versions.All().last().label, QString("Brake %2 %1 (Version = 2)"));
        CSystemList rows;
        QVERIFY(pair.db.Model().GetSystemByName(rows, "Brake %2 %1", 0));
        // The outline's first label must end in the row's own version, as read back by
        // GetSystemByName.
        QCOMPARE(CSystemOutline::Build(pair.db.Model(), rows, {}).front().Label,
                 QString("Brake %2 %1 (Version = ") + QString::number(rows.front().Version) + ")");
    }

    // Names that repeat among siblings pair in order; a change in the second "Same" is found
    // in the second subsystem "Sub", not in the first.
    void repeatedNamesPairInOrder()
    {
        CVersionPair pair;
        const CSampleModel sample = CSampleModel::Build(pair.db);
        QVERIFY(pair.Copy(sample.system));
        // Only the second hazard named "Same" is edited. Exactly one change, in duration and under
        // that path, shows siblings of one name were paired in order.
        QVERIFY(UpdateHazard(pair.db.Model(), sample.secondSame,
                             [](CHazard& h) { h.Haz_Duration = 3; }));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        QCOMPARE(diff.Changes().size(), 1);
        const CModelChange& change = diff.Changes().front();
        QCOMPARE(change.path, (QStringList{"Brake", "Sub", "Same"}));
        QCOMPARE(change.fields.size(), 1);
        QCOMPARE(change.fields.front().key, QString("duration"));
        // The second "Same" is the run's fourth hazard (the first Sub runs H2 and its function H3).
        QCOMPARE(change.newHazard, 3);
        // Old and new run indexes agree because the copy keeps the hazards in the same order.
        QCOMPARE(change.oldHazard, 3);
    }

    // Another system of the same contents: only the name differs.
    void otherSystemOfTheSameContents()
    {
        CTestDatabases db;
        QVERIFY(db.IsValid());
        CRecordingPrompter prompter;
        const CBrakeModel first = CBrakeModel::Build(db.Model());
        const CBrakeModel second = CBrakeModel::Build(db.Model(), "Brake II");
        QVERIFY(first.fire && second.fire);

        CVersionDiff diff;
        // Two separately built systems are compared directly, without CVersionPair. The only line
        // is the rename with its title, and the totals match.
        QVERIFY2(diff.Compare(db.State(), first.system, second.system), qPrintable(diff.Error()));
        QStringList actual;
        for (const CModelChange& change : diff.Changes())
            actual << CDiffWriter::ChangeLine(diff, change);
        QCOMPARE(actual,
                 QStringList{
                     "renamed system Brake II (was \"Brake\"): title \"Brake\" -> \"Brake II\""});
        QCOMPARE(diff.NewTotal(), diff.OldTotal());
    }

    // Versions of 2,000 hazards and 62,000 tree nodes that differ in one event's probability:
    // one change, credited with exactly what the run's TCR of that hazard moved; no other
    // hazard's risk moves.
    void largeVersionsDifferingInOneEvent()
    {
        CVersionPair pair;
        CModelDatabase& store = pair.db.Model();
        CGeneratedModel model;
        // 2,000 hazards give 62,000 event rows, 31 a hazard.
        QVERIFY(GenerateModel(store, 2000, 4, model));
        QCOMPARE(model.eventRows, 62000);
        QVERIFY(pair.Copy(model.systemId));

        // Event E777.2 (the root's Yes event) of hazard 777.
        QList<int> owners{model.systemId};
        // Breadth-first walk: each system's children are appended to owners while the index loop
        // runs, so it reaches every subsystem. hazId keeps the last match of "Hazard 777".
        int hazId = 0;
        for (qsizetype i = 0; i < owners.size(); ++i)
        {
            const int owner = owners[i];
            CSystemList parts;
            QVERIFY(store.GetChildSystems(parts, owner));
            for (const CSystem& part : parts)
                owners << part.Sys_ID;
            CHazardList found;
            QVERIFY(store.GetHazardByName(found, "Hazard 777", owner));
            if (!found.isEmpty())
                hazId = found.front().Haz_ID;
        }
        QVERIFY(hazId);
        CEventTreeList events;
        QVERIFY(store.GetEventByName(events, hazId, "E777.2"));
        QCOMPARE(events.size(), 1);
        // The diff must find this edit as exactly one Event change with one field, so no other row
        // may differ.
        QVERIFY(UpdateEvent(store, events.front().Event_ID,
                            [](CEventTree& e) { e.Event_YesProbability = 0.5; }));

        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));
        QCOMPARE(diff.Changes().size(), 1);
        const CModelChange& change = diff.Changes().front();
        QCOMPARE(change.kind, CModelChange::Kind::Event);
        QCOMPARE(change.path.last(), QString("E777.2"));
        // The path runs hazard, root event, E777.2, so the hazard sits third from the end.
        QCOMPARE(change.path.at(change.path.size() - 3), QString("Hazard 777"));
        QCOMPARE(change.fields.size(), 1);
        QCOMPARE(change.fields.front().key, QString("yesProbability"));
        QCOMPARE(change.fields.front().newValue, QString("0.5"));

        QCOMPARE(diff.Hazards().size(), 2000);
        int moved = 0;
        for (const CVersionDiff::HazardRisk& risk : diff.Hazards())
        {
            if (!risk.Changed())
                continue;
            ++moved;
            QCOMPARE(risk.name, QString("Hazard 777"));
            // Credit is compared exactly, not within a tolerance, so it must equal the hazard's
            // own ΔTCR to the last bit.
            QCOMPARE(*diff.Credit(change), *risk.newRisk - *risk.oldRisk);
            QVERIFY(risk.Delta() != 0.0);
        }
        QCOMPARE(moved, 1);
    }
};

QTEST_GUILESS_MAIN(TestVersionDiff)
#include "tst_VersionDiff.moc"
