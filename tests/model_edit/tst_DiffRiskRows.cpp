#include "BrakeModel.h"

#include "model_edit/DiffRiskRows.h"
#include "model_edit/VersionDiff.h"

#include <QTest>

class TestDiffRiskRows : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(texts(CDiffRiskRows::Build(diff, false)),
                 (QStringList{"Brake / Overspeed | 1.200e+00 | 1.200e+00 | 0.000e+00 | 0.0% | "
                              "tolerable",
                              "Brake / Sub / Fire | 1.000e-01 | none | -1.000e-01 |  | tolerable",
                              "Total | 1.300e+00 | 1.200e+00 | -1.000e-01 | -7.7% | "}));
        QCOMPARE(texts(CDiffRiskRows::Build(diff, true)).size(), 2);
        QVERIFY(CDiffRiskRows::Build(diff, false).last().total);
    }
};

QTEST_GUILESS_MAIN(TestDiffRiskRows)
#include "tst_DiffRiskRows.moc"
