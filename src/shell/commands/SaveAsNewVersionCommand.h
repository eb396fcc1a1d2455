#pragma once

class CQuillonToolSetApp;
class CLeftView;

// Save as new version, called by the forms before they write a change to an existing item: the
// system version above the tree's selection is renumbered to the next free version number and a
// copy of it is kept under the old number. The rows are written first, in one transaction; the
// tree changes only after the commit (the version's root item takes the new label, a root item
// for the copy is appended). A large copy shows a progress dialog, whose Cancel undoes it all.
class CSaveAsNewVersionCommand
{
public:
    CSaveAsNewVersionCommand(CQuillonToolSetApp& app, CLeftView& tree) : m_App(app), m_Tree(tree) {}

    // False when nothing was saved: the database and the tree are as they were.
    bool Execute();

private:
    CQuillonToolSetApp& m_App;
    CLeftView& m_Tree;
};
