#pragma once

class CQuillonToolSetApp;
class QWidget;

// File > Import System...: reads a JSON model file chosen in a file dialog as a new system
// version and opens it in the system tree. A refused file is explained fault by fault.
class CImportSystemCommand
{
public:
    CImportSystemCommand(CQuillonToolSetApp& app, QWidget* parent) : m_App(app), m_Parent(parent) {}
    void Execute();

private:
    CQuillonToolSetApp& m_App;
    QWidget* m_Parent;
};
