#pragma once

class CQuillonToolSetApp;
class CLeftView;

// The tree's Delete (and the Delete key): moves the selected system version, subsystem,
// function or hazard to the Recover window. Only its own row is marked; what hangs below it
// drops out of the tree and the run with it.
class CDeleteItemCommand
{
public:
    CDeleteItemCommand(CQuillonToolSetApp& app, CLeftView& tree) : m_App(app), m_Tree(tree) {}
    void Execute();

private:
    bool Confirm();
    void DeleteVersion();
    void DeleteHazard();
    void DeleteSystemNode();

    CQuillonToolSetApp& m_App;
    CLeftView& m_Tree;
};
