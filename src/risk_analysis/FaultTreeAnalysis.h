#pragma once

#include "FaultTreeOptions.h"
#include "FaultTreeResult.h"

class CFaultTreeModel;

// Quantifies a top event of a fault tree model: the exact probability from a BDD, the minimal
// cut sets from a ZBDD made of it, the rare-event approximation and the min-cut upper bound from
// the cut sets, and each basic event's importance from the BDD. A model that is unsound or a
// tree too large for the limits is reported in the result, never thrown.
class CFaultTreeAnalysis
{
public:
    static CFaultTreeResult Run(const CFaultTreeModel& model, int topGate,
                                const CFaultTreeOptions& options = {});
    // The top of the model's tree of that index.
    static CFaultTreeResult RunTree(const CFaultTreeModel& model, int tree,
                                    const CFaultTreeOptions& options = {});

private:
    static CFaultTreeResult Quantify(const CFaultTreeModel& model, int topGate,
                                     const CFaultTreeOptions& options);
};
