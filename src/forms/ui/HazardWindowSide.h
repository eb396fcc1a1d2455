#pragma once

#include <QString>

// The window's side of a hazard form's change: the right pane's tabs and the system tree's item
// of the hazard. The shell installs one (CHazardWindow::SetWindowSide); without it the form only
// writes the rows.
class CHazardWindowSide
{
public:
    virtual ~CHazardWindowSide() = default;
    // How many tabs the right pane shows.
    virtual int RightPaneTabCount() const = 0;
    // The tabs for a hazard whose kind of tree changed.
    virtual void ShowTabsForHazard(bool standard, int tabsAtStart) = 0;
    // The hazard's item taken out of the tree, its parent selected.
    virtual void RemoveHazardItem(int hazId) = 0;
    // The hazard's item put in below the selected item when that is ownerId, and selected.
    virtual void AddHazardItem(int hazId, const QString& name, int ownerId) = 0;
};
