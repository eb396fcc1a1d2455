#pragma once

#include "risk_analysis/FaultTreeModel.h"
#include "risk_analysis/FaultTreeOptions.h"
#include "risk_analysis/FaultTreeResult.h"

#include <QString>

class CFaultTreeRows;

// One stored tree of a version quantified: the model its result's indices refer to, and the
// result. A fault of the rows, or a tree not there, is the result's fault.
class CFaultTreeRun
{
public:
    QString Tree;
    CFaultTreeModel Model;
    CFaultTreeResult Result;

    static CFaultTreeRun Quantify(const CFaultTreeRows& rows, const QString& tree,
                                  const CFaultTreeOptions& options = {});

    // The names of a cut set's events, as the lists write them.
    QString EventNames(const CCutSet& set) const;
};
