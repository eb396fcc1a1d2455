/*
 * Lists every live system version as one tab-separated line of Sys_ID, name and version. It opens
 * the databases, takes the first system of each name, then gathers every version of those names,
 * and it prints nothing unless every read succeeded.
 */
#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "common/TextLine.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"

namespace
{
// Every live system version (Type 0): Sys_ID, Sys_Name and Version; the systems in the order
// they were made, the versions of each by number.
int Systems(const QStringList& args)
{
    // Any argument is a usage error with exit status 2, and it is caught before the databases are
    // opened.
    if (!args.isEmpty())
    {
        CPrompter::Message(QStringLiteral("systems takes no arguments."), CPrompter::Icon::Warning);
        return 2;
    }
    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return CCliCommand::StoreFailed;
    CModelDatabase& store = *state.m_pModelStore;

    // The watch is checked after all the reads, even when every call returned true, so a failure
    // it records still stops the listing.
    const CReadFailureWatch watch(store);
    const auto failed = [&watch]
    {
        watch.ShowDamaged(QStringLiteral("quillon systems was stopped and lists nothing"));
        return CCliCommand::StoreFailed;
    };
    CSystemList firsts;
    if (!store.GetFirstSystemOfEachName(firsts, SystemType::System))
        return failed();
    CSystemList versions;
    for (const CSystem& first : firsts)
    {
        if (!store.GetSystemByName(versions, first.Sys_Name, 0))
            return failed();
    }
    if (watch.Failed())
        return failed();
    for (const CSystem& s : versions)
    {
        // Only rows of Type System print; rows of any other type that the name lookup returns are
        // skipped.
        if (s.Type != SystemType::System)
            continue;
        CCliCommand::Print(QStringLiteral("%1\t%2\t%3")
                               .arg(QString::number(s.Sys_ID), CTextLine::OneLine(s.Sys_Name),
                                    QString::number(s.Version)));
    }
    return 0;
}
} // namespace

extern const CCliCommand g_SystemsCommand;
const CCliCommand g_SystemsCommand{"systems", "systems", &Systems};
