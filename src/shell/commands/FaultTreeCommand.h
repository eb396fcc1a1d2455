#pragma once

#include "model_edit/FaultTreeEditRequest.h"
#include "model_store/FaultTreeRows.h"
#include "shell/LeftView.h"

#include <QString>

class CQuillonToolSetApp;

// What the fault tree commands share: the selected tree item's place (version, tree, gate or
// event), the version's trees as stored, and handing a request to the model editor, whose
// refusal is shown in its words. Each command is a class of its own below it.
class CFaultTreeCommand
{
public:
    CFaultTreeCommand(CQuillonToolSetApp& app, CLeftView& tree);
    virtual ~CFaultTreeCommand() = default;

    virtual void Execute() = 0;

protected:
    // Reads the version's trees for the selected item; false (after the store's message) when
    // they cannot be read or nothing of a fault tree is selected.
    bool ReadSelected();
    // The selected tree's row, gate or event (null when none) and the gate a gate or event is
    // an input of (null for a tree's top).
    const CFaultTreeRows::Tree* SelectedTree() const;
    const CFaultTreeRows::Node* SelectedNode() const;
    const CFaultTreeRows::Node* ParentGate() const;
    // The gate that takes new inputs: the selected gate, or the selected tree's top.
    QString TargetGate() const;
    CFaultTreeEditRequest Request(CFaultTreeEditRequest::Kind kind) const;
    // True when written; a refusal or failure has been said.
    bool Submit(const CFaultTreeEditRequest& request);

    CQuillonToolSetApp& m_App;
    CLeftView& m_Tree;
    CLeftView::CFaultTreePlace m_Place;
    CFaultTreeRows m_Rows;
};
