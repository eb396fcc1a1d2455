#pragma once

#include "forms/ui/FaultTreeNodeDlg.h"
#include "shell/commands/FaultTreeCommand.h"

// Add Gate, Add Basic Event and Add House Event: the form for a new input of the selected gate
// (or of the selected tree's top).
class CAddFaultTreeNodeCommand : public CFaultTreeCommand
{
public:
    CAddFaultTreeNodeCommand(CQuillonToolSetApp& app, CLeftView& tree,
                             CFaultTreeNodeDlg::Kind kind)
        : CFaultTreeCommand(app, tree), m_Kind(kind)
    {
    }
    void Execute() override;

private:
    CFaultTreeNodeDlg::Kind m_Kind;
};
