#include "cli/CliCommand.h"
#include "cli/DemoModel.h"

#include "common/Prompter.h"
#include "history/HistoryDatabase.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

namespace
{
// A fresh data folder as init makes it, then the demonstration model and libraries.
int Demo(const QStringList& args)
{
    if (!args.isEmpty())
    {
        CPrompter::Message(QStringLiteral("demo takes no arguments."), CPrompter::Icon::Warning);
        return 2;
    }
    // The model and libraries are written before the databases are put in place: a demo
    // stopped on the way leaves no data folder that looks complete.
    const auto fill = []
    {
        CApplicationState state;
        if (!CCliCommand::OpenDatabases(state))
            return false;
        if (!CDemoModel::Write(*state.m_pModelStore) ||
            !CDemoModel::WriteHistory(*state.m_pHistoryStore))
        {
            CPrompter::Message(QStringLiteral("The demonstration model could not be written."),
                               CPrompter::Icon::Error);
            return false;
        }
        return true;
    };
    if (const int status = CCliCommand::InitStores(fill))
        return status;
    CPrompter::Status(QStringLiteral("Wrote the demonstration system \"%1\" (versions 1 and 2; "
                                     "version 3 in the Recover window)")
                          .arg(CDemoModel::SystemName));
    return 0;
}
} // namespace

extern const CCliCommand g_DemoCommand;
const CCliCommand g_DemoCommand{"demo", "demo", &Demo};
