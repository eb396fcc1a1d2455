#include "cli/ModelLoading.h"

#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/UncertaintyModel.h"

int LoadSystemModel(const CSystemArgs& args, CApplicationState& state, CUncertaintyModel& model)
{
    if (!CCliCommand::OpenDatabases(state))
        return 1;
    if (const int status = OpenSystemVersion(state, args.name, args.version))
        return status;
    return model.Load(*state.m_pModelStore, state.m_OpenSystemId) ? 0 : 1;
}
