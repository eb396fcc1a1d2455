#pragma once

class CLeftView;

// The tree's Copy (Ctrl+C): puts the selected subsystem, function or hazard into the copy
// buffer; a system version cannot be copied.
class CCopyItemCommand
{
public:
    explicit CCopyItemCommand(CLeftView& tree) : m_Tree(tree) {}
    void Execute();

private:
    CLeftView& m_Tree;
};
