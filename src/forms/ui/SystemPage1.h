#pragma once

#include <QWizardPage>

class CApplicationState;
class CSystemDetailsFields;

// The wizard's first page, "System Wizard- System Details": the new system's own data. Next
// stores it, as a new row the first time and as an update of that row after a Back.
class CSystemPage1 : public QWizardPage
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("System Wizard- System Details");

    explicit CSystemPage1(CApplicationState& app, QWidget* parent = nullptr);

    void initializePage() override;
    // Next: checks and stores the data; false keeps the wizard on this page.
    bool validatePage() override;

    CSystemDetailsFields* Fields() const { return m_Fields; }
    // The row this wizard built (0 before the first successful Next) and its name.
    int SystemId() const { return m_SystemId; }
    QString SystemName() const { return m_SystemName; }
    bool IsSaved() const { return m_Saved; }

private:
    bool Store();

    CApplicationState& m_App;
    CSystemDetailsFields* m_Fields;
    bool m_Saved = false;
    int m_SystemId = 0;
    QString m_SystemName;
};
