/*
 * Builds the wizard's first page, a banner above the system detail fields. Next validates the
 * fields, stores them through the model editor and passes the new row's name and id to the
 * session, where page 2 picks them up. m_Saved and m_SystemId survive a Back, so a later Next
 * updates the same row.
 */
#include "forms/ui/SystemPage1.h"

#include "common/Prompter.h"
#include "common/ui/ShellIcons.h"
#include "forms/ui/FormBanner.h"
#include "forms/ui/SystemDetailsFields.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/ReadStamp.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelDatabase.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
const QString SavedText = QStringLiteral("System Details added successfully.........");
const QString UnsavedMessage = QStringLiteral("Unable to save System details. Please check the "
                                              "input data");
} // namespace

CSystemPage1::CSystemPage1(CApplicationState& app, QWidget* parent)
    : QWizardPage(parent), m_App(app),
      m_Fields(new CSystemDetailsFields(CSystemDetailsFields::Form::Wizard, this))
{
    setObjectName(QStringLiteral("systemPage1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CFormBanner(CShellIcons::TreeImage(CItemKind::System),
                                      tr("New system: its details"), this));
    layout->addSpacing(6);
    layout->addWidget(m_Fields, 1);
}

void CSystemPage1::initializePage()
{
    // While this page is first filled, the session has no open system; the id is set again only
    // after a successful store.
    m_App.m_Session.SetOpenSystemId(0);
    m_Fields->SelectFirstUnits();
    m_Fields->NameEdit()->setFocus();
    CPrompter::Status(QStringLiteral("Enter System Details Here......."));
}

bool CSystemPage1::validatePage()
{
    if (!m_Fields->Validate())
        return false;
    if (!Store())
        return false;
    CPrompter::Status(SavedText);
    m_SystemName = m_Fields->Name();
    m_App.m_Session.SetOpenSystemName(m_SystemName);
    // Page 2 and the clean-up work on the row built here, never on another of the same name.
    m_App.m_Session.SetOpenSystemId(m_SystemId);
    return true;
}

bool CSystemPage1::Store()
{
    // Always reports on the status line, and in a message box too when showMessage is set; it
    // returns false, so each failure path can end with return failed(...).
    const auto failed = [](bool showMessage)
    {
        if (showMessage)
            CPrompter::Message(UnsavedMessage);
        CPrompter::Status(UnsavedMessage + QStringLiteral("........."));
        return false;
    };
    // Every row of one name is a version of one system: a second system of that name would
    // merge with the first.
    CPartEditRequest request;
    // Id 0 asks for a new row. After an earlier successful Next, the row built then is updated, so
    // Back and Next never add a second system.
    request.id = m_Saved ? m_SystemId : 0;
    request.nameMustBeFree = true;
    m_Fields->Fill(request.record);
    request.record.Parent_ID = 0;
    request.record.Type = SystemType::System;
    request.record.Version = 1;
    CReadStamp unread;
    const CEditResult result = m_App.Editor().Submit(request, unread);
    // The name is used by another system. The store's error text is shown and focus goes back to
    // the name, so failed skips its own message box.
    if (result.status == CEditResult::Status::NameTaken)
    {
        CPrompter::Message(CDatabaseConnection::ErrorText);
        m_Fields->NameEdit()->setFocus();
        return failed(false);
    }
    // The message box appears only for an update (m_Saved); a failed first insert reports on the
    // status line alone.
    if (!result.Written())
        return failed(m_Saved);
    m_Saved = true;
    m_SystemId = result.newId;
    return true;
}
