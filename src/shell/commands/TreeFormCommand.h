#pragma once

class CLeftView;
class CQuillonToolSetApp;
class QTreeWidgetItem;

// A command of the system tree that opens an entry form: made afresh each time it is given and
// run once. The tree stays a view; the command keeps the steps around the form.
class CTreeFormCommand
{
public:
    CTreeFormCommand(CQuillonToolSetApp& app, CLeftView& tree) : m_App(app), m_Tree(tree) {}
    virtual ~CTreeFormCommand() = default;
    CTreeFormCommand(const CTreeFormCommand&) = delete;
    CTreeFormCommand& operator=(const CTreeFormCommand&) = delete;

    virtual void Execute() = 0;

protected:
    // After a change of the model: the last run's results and the shown trees no longer hold.
    void ForgetResults();

    CQuillonToolSetApp& m_App;
    CLeftView& m_Tree;
};
