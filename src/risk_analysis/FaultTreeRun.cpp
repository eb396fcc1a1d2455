/*
 * Quantifies a stored tree by name. It builds a model from the rows, finds the tree, and either
 * records a fault or hands the model to the analysis; the model is kept so that cut set indices
 * can be turned into names.
 */
#include "risk_analysis/FaultTreeRun.h"

#include "model_store/FaultTreeRows.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QStringList>

CFaultTreeRun CFaultTreeRun::Quantify(const CFaultTreeRows& rows, const QString& tree,
                                      const CFaultTreeOptions& options)
{
    CFaultTreeRun run;
    run.Tree = tree;
    QString fault;
    run.Model = CStoredFaultTrees::Build(rows, fault);
    const int index = run.Model.TreeIndex(tree);
    // A fault from building the rows wins over the missing tree.
    if (fault.isEmpty() && index < 0)
        fault = QStringLiteral("the version has no fault tree named %1").arg(tree);
    if (!fault.isEmpty())
    {
        run.Result.Outcome = CFaultTreeResult::Status::Fault;
        run.Result.Message = QStringLiteral("The fault tree cannot be quantified: %1.").arg(fault);
        return run;
    }
    run.Result = CFaultTreeAnalysis::RunTree(run.Model, index, options);
    return run;
}

QString CFaultTreeRun::EventNames(const CCutSet& set) const
{
    QStringList names;
    // Cut set events are indices into the model's basic events.
    for (const int e : set.Events)
        names << Model.BasicEvents[size_t(e)].Name;
    return names.join(QStringLiteral(", "));
}
