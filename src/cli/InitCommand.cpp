#include "cli/CliCommand.h"

#include "common/Prompter.h"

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
    return CCliCommand::InitStores();
}
} // namespace

extern const CCliCommand g_InitCommand;
const CCliCommand g_InitCommand{"init", "init", &Init};
