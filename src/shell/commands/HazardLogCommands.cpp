/*
 * Installs View's hazard log and change history commands and the tree's per-item change history.
 * The hazard log window is held in a shared QPointer, so one window is reused until it is
 * destroyed; it refreshes on model events and when the open system changes. A change history
 * window is made anew on each request, and each follows the model's events.
 */
#include "shell/commands/HazardLogCommands.h"

#include "common/CommandIds.h"
#include "forms/ui/ChangeHistoryWindow.h"
#include "forms/ui/HazardLogWindow.h"
#include "model_edit/ModelUndo.h"
#include "shell/CommandRegistry.h"
#include "shell/LogWindowFollower.h"
#include "shell/MainFrame.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/EnableRules.h"

#include <QPointer>

#include <memory>

using namespace CommandId;

namespace
{
const QString ViewMenu = QStringLiteral("Vie&w");

void Raise(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// Reads what window shows again after changes of the model, its own or another program's.
template <class Window> void FollowTheModel(CQuillonToolSetApp& app, Window* window)
{
    // Each call adds one follower over the undo's events that calls Refresh on the window; the
    // follower is not stored here.
    new CLogWindowFollower(app.Undo().Events(), window, [window] { window->Refresh(); });
}

void ShowChangeHistory(CQuillonToolSetApp& app, CMainFrame& frame, bool ofItem)
{
    const CSessionState& s = app.m_Session;
    std::optional<CItemRef> item;
    // With ofItem the window gets the selected item's kind and value; otherwise item stays empty.
    if (ofItem)
        item = CItemRef{s.SelectedKind(), s.SelectedValue()};
    auto* window = new CChangeHistoryWindow(*app.m_pModelStore, s.OpenSystemName(), item,
                                            s.SelectedItemText(), &frame);
    FollowTheModel(app, window);
    Raise(window);
}
} // namespace

void CHazardLogCommands::Install(CQuillonToolSetApp& app, CMainFrame& frame)
{
    CCommandRegistry& r = frame.Commands();
    using R = CEnableRules;
    // The QPointer is shared by every copy of the handler and clears itself when the window is
    // destroyed, so the next run makes a new window.
    auto hazardLog = std::make_shared<QPointer<CHazardLogWindow>>();
    r.Add({.id = HazardLog,
           .text = QStringLiteral("&Hazard Log..."),
           .statusTip = QStringLiteral(
               "Lists every hazard of the open version with its status, measures and figures"),
           .places = {CCommandPlace::Menu(ViewMenu, 2500)},
           .enabled = R::SystemOpen,
           .handler = [&app, &frame, hazardLog]
           {
               if (!*hazardLog)
               {
                   *hazardLog = new CHazardLogWindow(app, &frame);
                   FollowTheModel(app, hazardLog->data());
                   // Another system or version opened: its log is shown instead.
                   QObject::connect(&app.m_Session, &CSessionState::Changed, hazardLog->data(),
                                    [&app, window = hazardLog->data(),
                                     shown = std::make_shared<int>(app.m_Session.OpenSystemId())]
                                    {
                                        // shown starts at the system open when the window was
                                        // made, say 5; a Changed while 5 is still open is ignored,
                                        // and only a switch to another id refreshes the log and
                                        // updates shown.
                                        if (*shown == app.m_Session.OpenSystemId())
                                            return;
                                        *shown = app.m_Session.OpenSystemId();
                                        window->Refresh();
                                    });
               }
               Raise(*hazardLog);
           }});
    r.Add({.id = ChangeHistory,
           .text = QStringLiteral("&Change History..."),
           .statusTip = QStringLiteral("Lists who changed what in the open system, when and why"),
           .places = {CCommandPlace::Menu(ViewMenu, 2510)},
           .enabled = R::SystemOpen,
           .handler = [&app, &frame] { ShowChangeHistory(app, frame, false); }});
    r.Add({.id = ItemChangeHistory,
           .text = QStringLiteral("Change &History..."),
           .statusTip = QStringLiteral("Lists who changed the selected item, when and why"),
           .places = {CCommandPlace::Tree(340, QStringLiteral("Change History..."))},
           .enabled = R::ItemSelected,
           .handler = [&app, &frame] { ShowChangeHistory(app, frame, true); }});
}
