#pragma once

#include "shell/commands/EventTreeCommand.h"

#include <QString>

// Delete of the editor: after the question, the selected event or accident goes to the Recover
// window (its row alone; what lies below drops out of the live tree with it) and its item and
// everything below leave the tree.
class CDeleteNodeCommand : public CEventTreeCommand
{
public:
    using CEventTreeCommand::CEventTreeCommand;

    void Execute() override;

    static inline const QString QuestionText =
        QStringLiteral("Are you sure you want to remove the selected item and move all its "
                       "contents to the Recover window?");
};
