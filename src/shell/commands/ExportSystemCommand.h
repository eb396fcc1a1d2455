#pragma once

class CQuillonToolSetApp;
class QWidget;

// File > Export System...: writes the system version of the tree's selection as a JSON model
// file, or its event trees as an Open-PSA MEF file, chosen in a file dialog.
class CExportSystemCommand
{
public:
    CExportSystemCommand(CQuillonToolSetApp& app, QWidget* parent) : m_App(app), m_Parent(parent) {}
    void Execute();

private:
    CQuillonToolSetApp& m_App;
    QWidget* m_Parent;
};
