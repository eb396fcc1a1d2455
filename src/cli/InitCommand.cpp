#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "model_edit/DataFolder.h"

namespace
{
// Makes an empty data folder; an existing database is never touched.
int Init(const QStringList& args)
{
    if (!args.isEmpty())
    {
        CPrompter::Message(QStringLiteral("init takes no arguments."), CPrompter::Icon::Warning);
        return 2;
    }
    return CDataFolder::Init() ? 0 : 1;
}
} // namespace

extern const CCliCommand g_InitCommand;
const CCliCommand g_InitCommand{"init", "init", &Init};
