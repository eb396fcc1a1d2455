#pragma once

#include "shell/commands/EventTreeCommand.h"

#include <QString>

// Adding a node under the hazard or under a Yes or No branch: the branch must never have held
// a node (one in the Recover window counts), the form stores the node, and the editor, following
// the model, shows it in place, selected. Add Event and Add Accident differ in their form and their
// item.
class CAddNodeCommand : public CEventTreeCommand
{
public:
    using CEventTreeCommand::CEventTreeCommand;

    void Execute() override;

    static inline const QString RefusalText = QStringLiteral(
        "Cannot add Event or Accident.\nPossible reasons:\n1. An event or accident is already "
        "present under this item.\n2. Event or Accident under this item has been deleted and is "
        "currently in the \"Recycle Bin\".\nIf an Event or Accident has been deleted and is "
        "currently in the \"Recycle Bin\", then delete that Event or Accident from the \"Recycle "
        "Bin\" and then add new Event or Accident under this item");
    static inline const QString SelectCorrectEventText = QStringLiteral("Select correct Event");

protected:
    // Whether the node may go directly under the hazard.
    virtual bool AllowedUnderHazard() const = 0;
    // Opens the form for a new node on that branch; the node's row id after OK, else 0.
    virtual int AddThroughForm(int parentId, int branch) = 0;
};
