/*
 * Builds an exchange model from MEF files. CMefModelReader reads and checks them, CMefEventTrees
 * turns their event trees into hazards, and the fault trees become stored rows carrying the
 * uncertainty distributions the reader kept. Those rows are built back into a model, and each
 * hazard node linked to a fault tree gets that tree's top probability from an analysis run. Any
 * failure returns false with its message in error.
 */
#include "MefModelImport.h"

#include "common/NameText.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/FaultTreeModelRows.h"
#include "model_exchange/MefEventTrees.h"
#include "model_exchange/MefModelReader.h"
#include "model_store/System.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QHash>

bool CMefModelImport::Read(const QStringList& files, const QString& name, double missionTime,
                           CExchangeModel& model, QString& error)
{
    CMefModelReader reader(missionTime);
    if (!reader.Read(files))
    {
        error = reader.Error();
        return false;
    }
    CMefEventTrees eventTrees(reader);
    if (!eventTrees.Make(model.hazards))
    {
        error = eventTrees.Error();
        return false;
    }
    const CFaultTreeModel& read = reader.Model();
    model.system.type = SystemType::System;
    // An empty name falls back to the model's own, which the reader takes from the first opsa-mef
    // root that has one; a name of spaces only is refused below.
    model.system.name = name.isEmpty() ? read.Name : name;
    model.system.title = model.system.name;
    if (model.system.name.trimmed().isEmpty())
    {
        error = QStringLiteral("The model has no name: give the system one with --name.");
        return false;
    }
    if (const QString refusal = CNameText::SystemNameRefusal(model.system.name); !refusal.isEmpty())
    {
        error =
            QStringLiteral("The system cannot be named \"%1\": %2").arg(model.system.name, refusal);
        return false;
    }
    // A model the reader finds faulty skips the conversion and is reported at the end.
    QString fault = read.Fault();
    if (fault.isEmpty())
    {
        model.faultTrees = CFaultTreeModelRows::Rows(read);
        // Distributions are matched to basic-event rows by name, so a row gets one only when its
        // name is the reader's event name.
        for (CFaultTreeRows::Node& node : model.faultTrees.nodes)
            if (node.kind == CFaultTreeRows::Basic && reader.Distributions().contains(node.name))
                node.distribution = reader.Distributions().value(node.name);
        // The stored rows are what the run works out: their trees give the linked numbers.
        const CFaultTreeModel stored = CStoredFaultTrees::Build(model.faultTrees, fault);
        // Only the top probability is used, so cut sets and importance are not worked out.
        CFaultTreeOptions options;
        options.CutSets = false;
        options.Importance = false;
        QHash<QString, double> values;
        // values caches each tree's probability, so nodes linked to the same tree run its analysis
        // once; a failed run sets error and the import stops.
        const auto value = [&](const QString& tree, double& out)
        {
            if (const auto known = values.constFind(tree); known != values.constEnd())
            {
                out = *known;
                return true;
            }
            const CFaultTreeResult result =
                CFaultTreeAnalysis::RunTree(stored, stored.TreeIndex(tree), options);
            if (!result.Done())
            {
                error = QStringLiteral("The fault tree %1 cannot be worked out: %2")
                            .arg(tree, result.Message);
                return false;
            }
            values.insert(tree, result.Probability);
            out = result.Probability;
            return true;
        };
        for (CExchangeModel::Hazard& hazard : model.hazards)
            for (CExchangeModel::Node& node : hazard.nodes)
                if (fault.isEmpty() && !node.yesProbabilityFaultTree.isEmpty() &&
                    !value(node.yesProbabilityFaultTree, node.probability))
                    return false;
    }
    if (!fault.isEmpty())
    {
        error = QStringLiteral("The fault trees cannot be stored: %1.").arg(fault);
        return false;
    }
    return true;
}
