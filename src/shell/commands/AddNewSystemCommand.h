#pragma once

#include "forms/ui/SystemPage2.h"

class CQuillonToolSetApp;
class QWidget;

// Add New System (File menu, toolbar, and the system tree while it is the active view): runs the
// system wizard and, after Finish, opens the new system in the system tree.
class CAddNewSystemCommand
{
public:
    CAddNewSystemCommand(CQuillonToolSetApp& app, QWidget* parent);

    // True when the wizard was finished (the system is then open).
    bool Execute();

    // The subsystem, function or hazard form that page 2's Add buttons open.
    static CSystemPage2::CAddForm ItemForms(CQuillonToolSetApp& app);

private:
    CQuillonToolSetApp& m_App;
    QWidget* m_Parent;
};
