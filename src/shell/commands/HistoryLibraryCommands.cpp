#include "shell/commands/HistoryLibraryCommands.h"

#include "common/CommandIds.h"
#include "history/HistoryDatabase.h"
#include "history/ui/AccidentList.h"
#include "history/ui/EventList.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"

namespace
{
template <class Dialog> void Open(CQuillonToolSetApp& app, CMainFrame& frame)
{
    if (!app.m_pHistoryStore)
        return;
    Dialog dialog(*app.m_pHistoryStore, &frame);
    dialog.exec();
}
} // namespace

void CHistoryLibraryCommands::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    frame.SetCommandHandler(CommandId::EventHistory,
                            [&app, &frame] { Open<CEventList>(app, frame); });
    frame.SetCommandHandler(CommandId::AccidentHistory,
                            [&app, &frame] { Open<CAccidentList>(app, frame); });
}
