#pragma once

class CQuillonToolSetApp;
class CLeftView;

// Plugs the tree's Delete, Copy and Paste commands into the system tree.
class CTreeItemCommands
{
public:
    static void Install(CQuillonToolSetApp& app, CLeftView& tree);
};
