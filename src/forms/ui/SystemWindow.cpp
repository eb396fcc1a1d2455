/*
 * Builds a dialog that edits the details of one system row. The constructor lays out the fields
 * and button box, wires Save, Cancel and Help, and calls Load, which fills the fields and takes a
 * read stamp. OnSave validates the fields, checks the stamp and renames every version through
 * Rename. It then asks about a new version and submits, accepting the dialog only on a written
 * result. A stale read at either check goes to AnswerStaleEdit, which may call Load again.
 */
#include "forms/ui/SystemWindow.h"

#include "common/HelpLauncher.h"
#include "common/Prompter.h"
#include "common/ui/ControlHelp.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "common/ui/ShellIcons.h"
#include "forms/ui/FormBanner.h"
#include "forms/ui/StaleEdit.h"
#include "forms/ui/SystemDetailsFields.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/SystemNames.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelDatabase.h"

#include <QLineEdit>
#include <QVBoxLayout>

CSystemWindow::CSystemWindow(CApplicationState& app, int sysId, QWidget* parent)
    : QDialog(parent), m_App(app), m_SysId(sysId),
      m_Fields(new CSystemDetailsFields(CSystemDetailsFields::Form::EditForm, this)),
      m_Buttons(new CFormButtonBox(this))
{
    setObjectName(QStringLiteral("systemWindow"));
    setWindowTitle(Title);
    setWindowIcon(CShellIcons::TreeImage(CItemKind::System));
    m_Buttons->Save()->setWhatsThis(tr("Checks and saves the system's details."));
    m_Buttons->Cancel()->setWhatsThis(tr("Closes the form without saving."));
    m_Buttons->Help()->setWhatsThis(tr("Shows the help page of this form."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new CFormBanner(CShellIcons::TreeImage(CItemKind::System), tr("System details"), this));
    layout->addSpacing(6);
    layout->addWidget(m_Fields, 1);
    layout->addSpacing(6);
    layout->addWidget(m_Buttons);
    // Tab moves from the last field to Save.
    QWidget::setTabOrder(m_Fields->LastControl(), m_Buttons->Save());
    CControlHelp::Install(this);

    connect(m_Buttons, &CFormButtonBox::SaveClicked, this, &CSystemWindow::OnSave);
    connect(m_Buttons, &CFormButtonBox::CancelClicked, this, &QDialog::reject);
    connect(m_Buttons, &CFormButtonBox::HelpClicked, this, &CSystemWindow::OnHelp);

    CPrompter::Status(QStringLiteral("Edit System Details Here........."));
    Load();
    m_Fields->NameEdit()->setFocus();
    resize(680, 600);
}

void CSystemWindow::Load()
{
    CSystemList rows;
    // A failed or empty read leaves m_Loaded false and the fields unfilled; only the first row
    // returned is edited.
    if (m_App.m_pModelStore->GetSystem(rows, m_SysId) && !rows.isEmpty())
    {
        m_Loaded = true;
        m_Record = rows.first();
        m_Fields->Load(m_Record);
        // Records what was read, so OnSave can tell whether the row changed since.
        m_Read = CReadStamp::Of(*m_App.m_pModelStore, m_Record);
    }
}

void CSystemWindow::OnHelp()
{
    CHelpLauncher::OpenTopic(HelpTopic);
    CPrompter::Status(QStringLiteral("Displays the System Window help information........."));
}

bool CSystemWindow::Rename(const QString& newName)
{
    // The session holds the name before this save. An unchanged name returns true with no prompt
    // and no store call.
    const QString oldName = m_App.m_Session.OpenSystemName();
    if (newName == oldName)
        return true;
    // Taking another system's name would make the two one system.
    bool taken = false;
    // A failed check stops the save; taken reports that another system already has the name.
    if (!CSystemNames::IsTaken(*m_App.m_pModelStore, newName, 0, taken))
        return false;
    // Only a free name asks for confirmation. A taken name skips the question and is reported as
    // NameTaken without calling RenameSystem.
    if (!taken &&
        !CPrompter::Ask(QStringLiteral("A change of the System Name reflects in all versions, \n"
                                       "Would you like to continue?"),
                        QStringLiteral("System Name")))
        return false;
    const CEditResult::Status status = taken ? CEditResult::Status::NameTaken
                                             : m_App.Editor().RenameSystem(oldName, newName).status;
    if (status == CEditResult::Status::NameTaken)
    {
        CPrompter::Message(CDatabaseConnection::ErrorText);
        m_Fields->NameEdit()->setFocus();
        return false;
    }
    if (status != CEditResult::Status::Written)
        return false;
    // Every version carries the new name from here on, whatever the rest of the save does.
    m_App.m_Session.SetOpenSystemName(newName);
    // What the form read now carries the name it wrote itself.
    m_Record.Sys_Name = newName;
    m_Record.Sys_Title = newName;
    // The stamp is taken again after the rename, so Submit's check does not count this form's own
    // rename as another change.
    m_Read = CReadStamp::Of(*m_App.m_pModelStore, m_Record);
    return true;
}

void CSystemWindow::OnSave()
{
    if (!m_Fields->Validate())
        return;
    CPrompter::Status(QStringLiteral("Saving System Details Record........."));
    CPartEditRequest request;
    // Starting from the stored record keeps the columns the fields do not cover.
    request.record = m_Record;
    request.id = m_SysId;
    m_Fields->Fill(request.record);
    request.record.Parent_ID = 0;
    request.record.Type = SystemType::System;

    // Someone else's change since the form read the system is never overwritten.
    if (!m_Read.Holds(*m_App.m_pModelStore))
    {
        AnswerStaleEdit();
        return;
    }
    // A false result has already been reported or answered inside Rename, so the save simply stops
    // with the form open.
    if (!Rename(request.record.Sys_Name))
        return;
    request.newVersion =
        CPrompter::Ask(QStringLiteral("Do you want to save the System as a new version?"),
                       QStringLiteral("Version"));
    // Submit gets m_Read to check the row again as it writes.
    const CEditResult::Status status = m_App.Editor().Submit(request, m_Read).status;
    // NoNewVersion returns with the form still open and no message here.
    if (status == CEditResult::Status::NoNewVersion)
        return;
    // Set before the stale and failure checks, because a rename written above has already changed
    // the name in the store.
    m_App.m_Session.SetOpenSystemName(request.record.Sys_Name);
    if (status == CEditResult::Status::Stale)
    {
        AnswerStaleEdit();
        return;
    }
    if (status != CEditResult::Status::Written)
    {
        CPrompter::Message(QStringLiteral("System details not updated.Please verify the "
                                          "Data........."));
        CPrompter::Status(QStringLiteral("Unable to save the System details. Please check the "
                                         "input data........."));
        return;
    }
    CPrompter::Status(QStringLiteral("System Details Updated Successfully........."));
    accept();
}

void CSystemWindow::AnswerStaleEdit()
{
    // A reload reads the row again through Load, which refills the fields and takes a fresh stamp.
    CStaleEdit::Answer(m_App, m_Read, *this, [this] { Load(); });
}
