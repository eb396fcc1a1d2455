/*
 * Checks the tree rows and risk rows built from a CVersionDiff of the Brake model against a copy
 * of itself. Each case builds the model and copies its system into a pair of versions. It then
 * applies one Mutation to version 2 and compares the two versions. RowText flattens each
 * CDiffTreeRows::Row to one line, so a whole tree is checked as one QStringList. Unchanged is the
 * expected tree with no change, and each case derives its expected rows from it with With or plain
 * list edits.
 */
#include "BrakeModel.h"

#include "common/DataPaths.h"
#include "model_edit/DiffRiskRows.h"
#include "model_edit/DiffTreeRows.h"
#include "model_edit/VersionDiff.h"

#include <QTest>

#include <functional>

namespace
{
// A change written into version 2; none leaves the versions equal.
using Mutation = std::function<bool(CTestDatabases&, const CBrakeModel&)>;

// Same breaks out to the final return, so any state not named here also reads "same".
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

// One row as "<depth> <label> [<state>] <change text> <delta>{<key>: <old> -> <new>; ...}",
// the parts after the label only where they are not empty.
QString RowText(const CDiffTreeRows::Row& row)
{
    // A Same row with no delta and no fields stays bare, for example depth 3 and label "Yes:
    // Collision" give "3 Yes: Collision".
    QString text = QString::number(row.depth) + ' ' + row.label;
    if (row.state != CDiffTreeRows::State::Same)
        text += " [" + StateName(row.state) + "] " + row.changeText;
    if (!row.deltaText.isEmpty())
        text += ' ' + row.deltaText + (row.sharedDelta ? " shared" : "");
    QStringList fields;
    for (const CModelChange::Field& field : row.fields)
        fields << field.key + ": " + field.oldValue + " -> " + field.newValue;
    if (!fields.isEmpty())
        text += " {" + fields.join("; ") + '}';
    return text;
}

// The rows of the Brake model as it is: hazards before parts, Yes before No.
const QStringList Unchanged = {
    "0 Brake",       "1 Overspeed", "2 Signal", "3 Yes: Collision", "3 No: Brake fails",
    "4 Yes: Derail", "1 Sub",       "2 Fire",   "3 Burn",           "1 Other"};

// Replaces `replace` rows from index `at` with one row, and with replace 0 only inserts; for
// example With(Unchanged, 5, …) swaps out "4 Yes: Derail".
QStringList With(QStringList rows, int at, const QString& row, int replace = 1)
{
    rows.remove(at, replace);
    rows.insert(at, row);
    return rows;
}
} // namespace

// This lets addColumn and QFETCH carry a std::function through the data table.
Q_DECLARE_METATYPE(Mutation)

class TestDiffTreeRows : public QObject
{
    Q_OBJECT

private slots:
    // Every item of both versions once, in place, with its state, its change in words, the
    // credited ΔTCR and the fields that changed.
    void rowsOfBothVersions_data()
    {
        QTest::addColumn<Mutation>("mutation");
        QTest::addColumn<QStringList>("rows");

        // A default Mutation is empty, so rowsOfBothVersions writes nothing and expects Unchanged.
        QTest::newRow("equal") << Mutation() << Unchanged;

        // Index 9 was "1 Other", so Slip at depth 2 lands under Sub after Burn, Skid follows it,
        // and Other moves down to 11.
        QStringList added = Unchanged;
        added.insert(9, "2 Slip [added] added +2.000e-01 shared");
        added.insert(10, "3 Skid [added] added +2.000e-01 shared");
        QTest::newRow("added hazard with its accident")
            << Mutation([](CTestDatabases& db, const CBrakeModel& m)
                        { return AddSlip(db.Model(), m); })
            << added;

        // The removed accident stays in the tree, in its place.
        QTest::newRow("removed accident")
            << Mutation([](CTestDatabases& db, const CBrakeModel& m)
                        { return db.Model().MarkEventDeleted(m.derail); })
            << With(Unchanged, 5, "4 Yes: Derail [removed] removed -2.000e-01");

        // Signal's credited delta is -4.000e-01 when its yes probability goes from 0.5 to 0.25.
        QTest::newRow("changed yes probability")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m) {
                       return UpdateEvent(db.Model(), m.signal,
                                          [](CEventTree& e) { e.Event_YesProbability = 0.25; });
                   })
            << With(Unchanged, 2,
                    "2 Signal [changed] changed -4.000e-01 {yesProbability: 0.5 -> 0.25}");

        QTest::newRow("renamed event")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m)
                   {
                       return UpdateEvent(db.Model(), m.brakeFails,
                                          [](CEventTree& e)
                                          { e.Event_Name = e.Event_Title = "Brakes fail"; });
                   })
            << With(Unchanged, 4,
                    "3 No: Brakes fail [changed] renamed (was \"Brake fails\") 0.000e+00 "
                    "{name: Brake fails -> Brakes fail; title: Brake fails -> Brakes fail}");

        // Fire leaves Sub for Other, with its accident.
        QStringList moved = Unchanged;
        // Fire and Burn, at 7 and 8, are removed from under Sub and appended after "1 Other",
        // where Fire now sits.
        moved.remove(7, 2);
        moved << "2 Fire [changed] moved (from Brake / Sub / Fire) 0.000e+00 "
                 "{place: Brake / Sub -> Brake / Other}"
              << "3 Burn";
        QTest::newRow("moved hazard") << Mutation([](CTestDatabases&, const CBrakeModel& m)
                                                  { return MoveHazard(m.fire, m.other); })
                                      << moved;

        QTest::newRow("changed system")
            << Mutation(
                   [](CTestDatabases& db, const CBrakeModel& m) {
                       return UpdateSystem(db.Model(), m.system,
                                           [](CSystem& s) { s.Sys_TIR = 1.15; });
                   })
            << With(Unchanged, 0, "0 Brake [changed] changed {aspl: 5 -> 1.15}");
    }

    void rowsOfBothVersions()
    {
        QFETCH(Mutation, mutation);
        QFETCH(QStringList, rows);

        CVersionPair pair;
        const CBrakeModel model = CBrakeModel::Build(pair.db.Model());
        // This checks that Build gave Fire a nonzero id, since the moved-hazard case and riskRows
        // use it.
        QVERIFY(model.fire);
        QVERIFY(pair.Copy(model.system));
        // Each Mutation returns whether its write succeeded, so a failed write fails the row
        // before any comparison.
        if (mutation)
            QVERIFY(mutation(pair.db, model));
        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));

        QStringList actual;
        for (const CDiffTreeRows::Row& row : CDiffTreeRows::Build(diff))
            actual << RowText(row);
        QCOMPARE(actual, rows);
    }

    // The risk table: every hazard, or the changed ones only, and the totals; a hazard of one
    // version only has no figure ("none") on the other side.
    void riskRows()
    {
        CVersionPair pair;
        const CBrakeModel model = CBrakeModel::Build(pair.db.Model());
        QVERIFY(pair.Copy(model.system));
        QVERIFY(pair.db.Model().MarkHazardDeleted(model.fire));
        CVersionDiff diff;
        QVERIFY2(pair.Compare(diff), qPrintable(diff.Error()));

        auto texts = [](const QList<CDiffRiskRows::Row>& rows)
        {
            QStringList lines;
            for (const CDiffRiskRows::Row& row : rows)
                lines << row.cells.join(" | ") + " | " + row.verdict;
            return lines;
        };
        // The total's -7.7% is -1.000e-01 against 1.300e+00; Fire, which version 2 lacks, shows no
        // percentage.
        QCOMPARE(texts(CDiffRiskRows::Build(diff, false)),
                 (QStringList{"Brake / Overspeed | 1.200e+00 | 1.200e+00 | 0.000e+00 | 0.0% | "
                              "tolerable",
                              "Brake / Sub / Fire | 1.000e-01 | none | -1.000e-01 |  | tolerable",
                              "Total | 1.300e+00 | 1.200e+00 | -1.000e-01 | -7.7% | "}));
        // Dropping the unchanged Overspeed row leaves Fire and the total.
        QCOMPARE(texts(CDiffRiskRows::Build(diff, true)).size(), 2);
        // The last row is the total, which carries no verdict.
        QVERIFY(CDiffRiskRows::Build(diff, false).last().total);
    }
};

QTEST_GUILESS_MAIN(TestDiffTreeRows)
#include "tst_DiffTreeRows.moc"
