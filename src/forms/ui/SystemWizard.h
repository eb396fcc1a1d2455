#pragma once

#include "forms/ui/SystemPage2.h"

#include <QWizard>

class CApplicationState;
class CSystemPage1;

// The wizard that creates a system: its details (page 1), then its subsystems, functions and
// hazards (page 2). Rows are written as the pages go; Cancel removes everything the wizard
// wrote, in one transaction. After Finish the caller opens SystemId() in the system tree.
class CSystemWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageId
    {
        DetailsPage = 0,
        ComponentsPage = 1
    };

    explicit CSystemWizard(CApplicationState& app, QWidget* parent = nullptr);

    CSystemPage1* Page1() const { return m_Page1; }
    CSystemPage2* Page2() const { return m_Page2; }
    void SetAddForm(CSystemPage2::CAddForm form);

    int SystemId() const;
    QString SystemName() const;

    // Cancel, Esc and the close button: the new system goes, with all below it.
    void reject() override;

private:
    void OnPageChanged(int id);
    void OnHelp();

    CApplicationState& m_App;
    CSystemPage1* m_Page1;
    CSystemPage2* m_Page2;
    // What the main window had open, given back when the wizard is cancelled.
    int m_PreviousSystemId;
    QString m_PreviousSystemName;
};
