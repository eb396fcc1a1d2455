/*
 * Builds the two-page wizard that creates a system, and puts the session back when the wizard is
 * cancelled. The constructor makes both pages, with page 2 holding a reference to page 1, and
 * records which system the session had open beforehand. SystemId and SystemName are read from page
 * 1, which holds the new system once it has been written. reject removes that system through the
 * editor, runs the base reject, and only then gives the session back the system it had open
 * before.
 */
#include "forms/ui/SystemWizard.h"

#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/ControlHelp.h"
#include "common/ui/ShellIcons.h"
#include "forms/ui/SystemPage1.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"

#include <QAbstractButton>

// m_Page2 is built from *m_Page1, so m_Page1 must be declared and initialised first; the previous
// system is read before any page runs.
CSystemWizard::CSystemWizard(CApplicationState& app, QWidget* parent)
    : QWizard(parent), m_App(app), m_Page1(new CSystemPage1(app, this)),
      m_Page2(new CSystemPage2(app, *m_Page1, this)),
      m_PreviousSystemId(app.m_Session.OpenSystemId()),
      m_PreviousSystemName(app.m_Session.OpenSystemName())
{
    setObjectName(QStringLiteral("systemWizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, true);
    setOption(QWizard::NoDefaultButton, false);
    setWindowIcon(CShellIcons::TreeImage(CItemKind::System));
    setPage(DetailsPage, m_Page1);
    setPage(ComponentsPage, m_Page2);
    setStartId(DetailsPage);

    const struct
    {
        WizardButton which;
        const char* name;
        const char* caption;
    } buttons[] = {{BackButton, "backButton", "Back"},
                   {NextButton, "nextButton", "Next"},
                   {FinishButton, "finishButton", "Finish"},
                   {CancelButton, "cancelButton", "Cancel"},
                   {HelpButton, "helpButton", "Help"}};
    // Each standard button gets a fixed object name and a translated accessible name from the
    // table above.
    for (const auto& b : buttons)
    {
        QAbstractButton* button = this->button(b.which);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleName(tr(b.caption));
    }
    CControlHelp::Install(this);
    connect(this, &QWizard::currentIdChanged, this, &CSystemWizard::OnPageChanged);
    connect(this, &QWizard::helpRequested, this, &CSystemWizard::OnHelp);
    resize(720, 560);
}

void CSystemWizard::SetAddForm(CSystemPage2::CAddForm form)
{
    m_Page2->SetAddForm(std::move(form));
}

int CSystemWizard::SystemId() const
{
    return m_Page1->SystemId();
}

QString CSystemWizard::SystemName() const
{
    return m_Page1->SystemName();
}

void CSystemWizard::OnPageChanged(int id)
{
    // As a property sheet in wizard mode, the window is captioned by its page.
    setWindowTitle(id == ComponentsPage ? CSystemPage2::Caption : CSystemPage1::Caption);
}

void CSystemWizard::OnHelp()
{
    CHelpLauncher::OpenTopic(currentId() == ComponentsPage ? HelpTopics::SystemComponents
                                                           : HelpTopics::AddNewSystem);
}

void CSystemWizard::reject()
{
    // A SystemId of 0 means page 1 has written no system yet, so nothing is removed.
    const int built = m_Page1->SystemId();
    if (built != 0 && !m_App.Editor().RemoveUnfinishedSystem(built).Written())
    {
        // The store has said why; the system stays whole and can be opened and deleted later.
        CPrompter::Message(QStringLiteral("The new system could not be removed. It stays in the "
                                          "system list."),
                           CPrompter::Icon::Warning);
    }
    QWizard::reject(); // (the pages' clean-up runs here and points at the new system)
    // The session is restored after the base reject, so the pages' clean-up, which still points at
    // the new system, finishes before the session points back at the old one.
    m_App.m_Session.SetOpenSystemId(m_PreviousSystemId);
    m_App.m_Session.SetOpenSystemName(m_PreviousSystemName);
}
