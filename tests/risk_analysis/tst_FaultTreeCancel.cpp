#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/FaultTreeBdd.h"
#include "risk_analysis/FaultTreeModel.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace
{
// AND of `groups` ORs of `width` events each: width^groups cut sets of order groups, a diagram
// of groups * width nodes.
CFaultTreeModel AndOfOrs(int groups, int width)
{
    using Type = CFaultTreeGate::Input::Type;
    CFaultTreeModel model;
    CFaultTreeGate top;
    top.Name = QStringLiteral("Top");
    top.Connective = CFaultTreeGate::Kind::And;
    for (int g = 0; g < groups; ++g)
    {
        CFaultTreeGate group;
        group.Name = QStringLiteral("G%1").arg(g);
        group.Connective = CFaultTreeGate::Kind::Or;
        for (int e = 0; e < width; ++e)
        {
            CBasicEvent event;
            event.Name = QStringLiteral("E%1_%2").arg(g).arg(e);
            event.Value = 0.01 + 0.001 * e;
            group.Inputs.push_back({Type::BasicEvent, model.AddBasicEvent(event)});
        }
        top.Inputs.push_back({Type::Gate, model.AddGate(group)});
    }
    CFaultTree tree;
    tree.Name = QStringLiteral("T");
    tree.TopGate = model.AddGate(top);
    model.AddTree(tree);
    return model;
}
} // namespace

class TestFaultTreeCancel : public QObject
{
    Q_OBJECT
private slots:
    // A flag that is there but never set changes nothing; set before the run, nothing is worked
    // out and the result says it was cancelled.
    void flagBeforeTheRun()
    {
        const CFaultTreeModel model = AndOfOrs(3, 4);
        const CFaultTreeResult plain = CFaultTreeAnalysis::RunTree(model, 0);
        std::atomic<bool> cancel{false};
        CFaultTreeOptions options;
        options.Cancel = &cancel;
        const CFaultTreeResult unset = CFaultTreeAnalysis::RunTree(model, 0, options);
        QVERIFY(unset.Done());
        QCOMPARE(unset.Probability, plain.Probability);
        QCOMPARE(unset.CutSetCount, uint64_t(64));
        QCOMPARE(unset.CutSets.size(), plain.CutSets.size());
        QCOMPARE(unset.Importance.size(), plain.Importance.size());

        cancel = true;
        const CFaultTreeResult cancelled = CFaultTreeAnalysis::RunTree(model, 0, options);
        QCOMPARE(cancelled.Outcome, CFaultTreeResult::Status::Cancelled);
        QVERIFY(!cancelled.Done());
        QCOMPARE(cancelled.Message,
                 QStringLiteral("The quantification of the fault tree was cancelled."));
        QCOMPARE(cancelled.Probability, 0.0);
        QVERIFY(cancelled.CutSets.empty());
        QVERIFY(cancelled.Importance.empty());
    }

    // The diagram stops growing once the flag is set: it ends up full, so the analysis's
    // operations unwind instead of finishing the tree.
    void diagramStopsWhenFlagged()
    {
        const CFaultTreeModel model = AndOfOrs(40, 60);
        const CFaultTreeBdd whole(model, model.Trees[0].TopGate, 40'000'000);
        QVERIFY(!whole.Diagram().Full());
        QVERIFY(whole.Diagram().NodeCount() > 2048);
        const std::atomic<bool> cancel{true};
        const CFaultTreeBdd stopped(model, model.Trees[0].TopGate, 40'000'000, &cancel);
        QVERIFY(stopped.Diagram().Full());
        QVERIFY(stopped.Diagram().NodeCount() < whole.Diagram().NodeCount());
    }

    // Set while the run is under way: 10^12 cut sets above the cut-off are visited one by one,
    // which would take hours; the run returns soon after the flag, as cancelled.
    void flagDuringALargeRun()
    {
        const CFaultTreeModel model = AndOfOrs(12, 10);
        std::atomic<bool> cancel{false};
        CFaultTreeOptions options;
        options.Cancel = &cancel;
        options.CutOff = 1e-300; // every set is visited, none passed over
        CFaultTreeResult result;
        std::atomic<bool> finished{false};
        std::thread run(
            [&]
            {
                result = CFaultTreeAnalysis::RunTree(model, 0, options);
                finished = true;
            });
        QTest::qWait(300);
        QVERIFY(!finished);
        cancel = true;
        run.join();
        QCOMPARE(result.Outcome, CFaultTreeResult::Status::Cancelled);
        QVERIFY(result.CutSets.empty());
    }
};

QTEST_GUILESS_MAIN(TestFaultTreeCancel)
#include "tst_FaultTreeCancel.moc"
