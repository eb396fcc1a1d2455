/*
 * Runs the shared subsystem and function form. The constructor builds rows, banner and buttons
 * from a CSystemNodeTexts, then Load fills them: an add gets the parent's analyst and approver,
 * and an edit gets the stored row and a read stamp. OnSave validates and builds the record from
 * the stored row plus the fields, then submits it through the editor. An edit is submitted only
 * while the read stamp still holds and after the new-version question. A stale stamp goes to
 * CStaleEdit, whose reload runs Load again.
 */
#include "forms/ui/SystemNodeWindow.h"

#include "common/HelpLauncher.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "common/ui/ShellIcons.h"
#include "forms/ui/EditAnswer.h"
#include "forms/ui/FormBanner.h"
#include "forms/ui/ReasonForChange.h"
#include "forms/ui/StaleEdit.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"
#include "model_store/ModelDatabase.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// id is the parent for an add and the node itself for an edit; the other id starts at 0, and for
// an edit Load replaces the parent with the stored one.
CSystemNodeWindow::CSystemNodeWindow(CSystemNodeTexts texts, CApplicationState& app, bool edit,
                                     int id, QWidget* parent)
    : QDialog(parent), m_Texts(std::move(texts)), m_App(app), m_Edit(edit),
      m_ParentId(edit ? 0 : id), m_NodeId(edit ? id : 0), m_Buttons(new CFormButtonBox(this))
{
    setObjectName(m_Texts.objectName);
    setWindowTitle(m_Texts.caption);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);
    CFormRows rows(this, grid);
    m_Name = rows.AddLine(m_Texts.nameLabel, QStringLiteral("nameEdit"),
                          QStringLiteral("The name of the item, as the system tree shows it."));
    m_Analyst = rows.AddLine(m_Texts.analystLabel, QStringLiteral("analystEdit"),
                             QStringLiteral("The risk analyst responsible for this item."));
    m_Approver = rows.AddLine(QStringLiteral("Approved By *"), QStringLiteral("approverEdit"),
                              QStringLiteral("Who approved the analysis of this item."));
    m_FunctionDesc =
        rows.AddText(QStringLiteral("Functional Description"), QStringLiteral("functionDescEdit"),
                     QStringLiteral("What this item does in the system."));
    m_Notes = rows.AddText(QStringLiteral("Notes"), QStringLiteral("notesEdit"),
                           QStringLiteral("Any notes on this item."));
    m_RefDoc = rows.AddText(m_Texts.refDocLabel, QStringLiteral("refDocEdit"),
                            QStringLiteral("The documents this item's analysis refers to."));
    m_Reason = ReasonForChange::AddRow(rows);
    // After the reason row, Tab goes on to Save, Cancel and Help in that order.
    rows.ContinueTabOrder({m_Buttons->Save(), m_Buttons->Cancel(), m_Buttons->Help()});
    m_Buttons->Cancel()->setProperty("controlId", m_Texts.cancelId);

    auto* layout = new QVBoxLayout(this);
    // The tree's picture of the kind: subsystems and functions are drawn by their type code.
    layout->addWidget(new CFormBanner(CShellIcons::TreeImage(ItemKindOfType(m_Texts.type)),
                                      m_Texts.bannerHeading, this));
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(m_Buttons);
    setMinimumWidth(560);

    connect(m_Buttons, &CFormButtonBox::SaveClicked, this, &CSystemNodeWindow::OnSave);
    connect(m_Buttons, &CFormButtonBox::CancelClicked, this, &CSystemNodeWindow::OnCancel);
    connect(m_Buttons, &CFormButtonBox::HelpClicked, this, &CSystemNodeWindow::OnHelp);

    CPrompter::Status(m_Texts.openedStatus);
    // Load runs after the opened status is shown, so a successful edit load replaces that status
    // with the edit one.
    Load();
    m_Name->setFocus();
}

void CSystemNodeWindow::Load()
{
    CModelDatabase& store = *m_App.m_pModelStore;
    CSystemList rows;
    if (!m_Edit)
    {
        // A new node starts with its parent's analyst and approver.
        if (store.GetSystem(rows, m_ParentId) && !rows.isEmpty())
        {
            m_Analyst->setText(rows.first().Sys_Analyst);
            m_Approver->setText(rows.first().Sys_Approvedby);
        }
        return;
    }
    // A failed read leaves m_Loaded false, so a later Save on this edit is refused.
    if (!store.GetSystem(rows, m_NodeId))
    {
        if (!m_Texts.loadFailed.isEmpty())
            CPrompter::Message(m_Texts.loadFailed);
        return;
    }
    // A read that succeeds with no rows leaves the form empty, with no message and m_Loaded false.
    if (rows.isEmpty())
        return;
    m_Loaded = true;
    m_Stored = rows.first();
    // For an edit, the stored parent replaces the 0, so Record keeps the node where it is in the
    // tree.
    m_ParentId = m_Stored.Parent_ID;
    m_Name->setText(m_Stored.Sys_Name);
    m_Analyst->setText(m_Stored.Sys_Analyst);
    m_Approver->setText(m_Stored.Sys_Approvedby);
    m_FunctionDesc->setPlainText(m_Stored.Sys_FunctionDesc);
    m_Notes->setPlainText(m_Stored.Sys_Notes);
    m_RefDoc->setPlainText(m_Stored.Sys_RefDoc);
    // OnSave compares the store against this stamp; a reload through Load takes a fresh one.
    m_Read = CReadStamp::Of(*m_App.m_pModelStore, m_Stored);
    CPrompter::Status(m_Texts.editStatus);
}

bool CSystemNodeWindow::Fail(const QString& message, QWidget* field) const
{
    CPrompter::Message(message);
    field->setFocus();
    return false;
}

bool CSystemNodeWindow::Validate() const
{
    const QString name = m_Name->text();
    // Skips leading whitespace; reaching the end means the name is all blanks. "   " gives start
    // 3, equal to size 3, and fails; " A" stops at 1 and passes.
    qsizetype start = 0;
    while (start < name.size() && name.at(start).isSpace())
        ++start;
    if (start == name.size())
        return Fail(m_Texts.nameBlank, m_Name);
    if (m_Analyst->text().isEmpty())
        return Fail(m_Texts.analystBlank, m_Analyst);
    if (m_Approver->text().isEmpty())
        return Fail(m_Texts.approverBlank, m_Approver);
    return true;
}

CSystem CSystemNodeWindow::Record() const
{
    // An edit starts from the stored row, so the columns this form lacks keep their values; an add
    // starts from a default CSystem.
    CSystem record = m_Edit ? m_Stored : CSystem();
    record.Sys_Name = m_Name->text();
    record.Sys_Title = record.Sys_Name;
    record.Sys_Analyst = m_Analyst->text();
    record.Sys_Approvedby = m_Approver->text();
    record.Sys_FunctionDesc = CFormRows::TextOf(m_FunctionDesc);
    record.Sys_Notes = CFormRows::TextOf(m_Notes);
    record.Sys_RefDoc = CFormRows::TextOf(m_RefDoc);
    // The type and parent always come from the form, so the stored row's values for these are
    // replaced.
    record.Type = m_Texts.type;
    record.Parent_ID = m_ParentId;
    return record;
}

void CSystemNodeWindow::OnSave()
{
    CPrompter::Status(m_Texts.savingStatus);
    // The saving status is shown before the checks, so it stays on the status line when a check
    // fails.
    if (!Validate())
        return;
    CPartEditRequest request;
    request.record = Record();
    request.id = m_Edit ? m_NodeId : 0;
    request.reason = ReasonForChange::Of(m_Reason);
    if (!m_Edit)
    {
        // An add asks no version question and is written at once; the new id comes back in the
        // result.
        const CEditResult result = m_App.Editor().Submit(request, m_Read);
        if (!result.Written())
        {
            CPrompter::Status(m_Texts.notSavedStatus);
            return;
        }
        m_NodeName = request.record.Sys_Name;
        m_NodeId = result.newId;
        CPrompter::Status(m_Texts.addedStatus);
        accept();
        return;
    }
    if (!m_Loaded)
    {
        // Without the stored row there is nothing to update: writing would blank the columns
        // this form lacks and move the node to the top of the tree.
        CPrompter::Message(m_Texts.updateFailed);
        return;
    }
    // Someone else's change since the form read the node is never overwritten.
    if (!m_Read.Holds(*m_App.m_pModelStore))
    {
        AnswerStaleEdit();
        return;
    }
    // The question is asked only once the stamp holds, so a stale edit never reaches it.
    request.newVersion = CPrompter::Ask(m_Texts.versionQuestion, QStringLiteral("Version"));
    // The first handler answers a stale refusal and the second reports any other failure; a false
    // return keeps the form open.
    if (!EditWritten(
            m_App.Editor().Submit(request, m_Read), [this] { AnswerStaleEdit(); },
            [this]
            {
                CPrompter::Status(m_Texts.updateFailed + QStringLiteral("........."));
                CPrompter::Message(m_Texts.updateFailed);
            }))
        return;
    // The caller can read the written name after accept; for an add, m_NodeId already holds the
    // new id.
    m_NodeName = request.record.Sys_Name;
    CPrompter::Status(m_Texts.updatedStatus);
    accept();
}

void CSystemNodeWindow::AnswerStaleEdit()
{
    // Reload reads the node again with a fresh stamp, Close rejects this dialog, and Keep leaves
    // what was typed.
    CStaleEdit::Answer(m_App, m_Read, *this, [this] { Load(); });
}

void CSystemNodeWindow::OnCancel()
{
    // Only the function text set has a cancel status.
    if (!m_Texts.cancelStatus.isEmpty())
        CPrompter::Status(m_Texts.cancelStatus);
    reject();
}

void CSystemNodeWindow::OnHelp()
{
    // Opens the text set's topic, then notes it on the status line.
    CHelpLauncher::OpenTopic(m_Texts.helpTopic);
    CPrompter::Status(m_Texts.helpStatus);
}
