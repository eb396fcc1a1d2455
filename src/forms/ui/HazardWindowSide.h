#pragma once

#include <QString>

// The window's side of a hazard form's change: the right pane's tabs (the system tree follows
// the model by itself). The shell installs one (CHazardWindow::SetWindowSide); without it the
// form only writes the rows.
class CHazardWindowSide
{
public:
    virtual ~CHazardWindowSide() = default;
    // How many tabs the right pane shows.
    virtual int RightPaneTabCount() const = 0;
    // The tabs for a hazard whose kind of tree changed.
    virtual void ShowTabsForHazard(bool standard, int tabsAtStart) = 0;
};
