/*
 * Opens a system version for reading and loads it into an uncertainty model, turning a read
 * failure during the load into StoreFailed.
 */
#include "cli/ModelLoading.h"

#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/UncertaintyModel.h"

int LoadSystemModel(const CSystemArgs& args, const QString& command, const QString& whatStopped,
                    CApplicationState& state, CUncertaintyModel& model)
{
    if (const int status = OpenSystemForReading(state, command, args))
        return status;
    // The watch is made before Load, so a store failure outranks Load's own result, even when Load
    // returned true.
    const CReadFailureWatch watch(*state.m_pModelStore);
    const bool loaded = model.Load(*state.m_pModelStore, state.m_Session.OpenSystemId());
    if (watch.Failed())
    {
        watch.ShowDamaged(whatStopped);
        return CCliCommand::StoreFailed;
    }
    return loaded ? 0 : 1;
}
