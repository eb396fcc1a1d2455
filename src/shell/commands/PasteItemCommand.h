#pragma once

#include "common/SessionState.h"

#include <QString>

#include <functional>

class CQuillonToolSetApp;
class CLeftView;

// The tree's Paste (Ctrl+P): a deep copy of the copied item below the selected one, where the
// destination's kind allows it. A name already taken among the destination's children of that
// kind is offered a new name through the rename dialog. Rows first, in one transaction; the
// tree changes after the commit, and the copy buffer is emptied.
class CPasteItemCommand
{
public:
    CPasteItemCommand(CQuillonToolSetApp& app, CLeftView& tree) : m_App(app), m_Tree(tree) {}
    void Execute();

    // Asks for a new name, starting from the taken one; empty when cancelled. Tests replace
    // the rename dialog here.
    using AskName = std::function<QString(const QString& taken)>;
    static void SetAskName(AskName askName);

private:
    bool NameIsFree();
    const CSessionState::CCopyBuffer& Copied() const;

    CQuillonToolSetApp& m_App;
    CLeftView& m_Tree;
};
