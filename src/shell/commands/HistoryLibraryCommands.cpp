/*
 * Opens the event or the accident history list as a modal dialog over the history store.
 */
#include "shell/commands/HistoryLibraryCommands.h"

#include "history/HistoryDatabase.h"
#include "history/ui/AccidentList.h"
#include "history/ui/EventList.h"
#include "shell/QuillonToolSetApp.h"

namespace
{
template <class Dialog> void Open(CQuillonToolSetApp& app, QWidget* parent)
{
    // Without a history store nothing is opened and no message is given.
    if (!app.m_pHistoryStore)
        return;
    Dialog dialog(*app.m_pHistoryStore, parent);
    dialog.exec();
}
} // namespace

void CHistoryLibraryCommands::ShowEventHistory(CQuillonToolSetApp& app, QWidget* parent)
{
    Open<CEventList>(app, parent);
}

void CHistoryLibraryCommands::ShowAccidentHistory(CQuillonToolSetApp& app, QWidget* parent)
{
    Open<CAccidentList>(app, parent);
}
