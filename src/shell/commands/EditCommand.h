#pragma once

#include "shell/commands/TreeFormCommand.h"

// Edit... of the system tree: the form of the selected item in edit mode, with the
// application's editing flag set while it runs; after OK the tree and the right pane show the
// saved item, and a change saved into a new version is announced.
class CEditCommand : public CTreeFormCommand
{
public:
    using CTreeFormCommand::CTreeFormCommand;

    void Execute() override;

private:
    void EditSystem(QTreeWidgetItem* item);
    void EditNode(QTreeWidgetItem* item);
    void EditHazard(QTreeWidgetItem* item);
    // The right pane's tabs for a hazard that changed its kind of event tree.
    void ShowTabsForKind(bool standard, int tabsAtStart);
};
