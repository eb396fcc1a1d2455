/*
 * Base dialog for event-tree nodes. The constructor makes the shared widgets; the derived
 * constructor lays them out with BuildFrame; SetNewNode or SetExistingNode picks the target.
 * Prepare runs once, on first show or on demand: it calls FillNew, and for an existing node reads
 * the row, calls FillExisting, loads the uncertainty buttons and takes a read stamp. OnSave runs
 * Validate, fills a CEventTree row with the common fields plus StoreFields, adds distributions and
 * links into a CEventEditRequest, and submits it with the stamp; EditWritten routes the outcome to
 * the stale-edit answer or the form's reports.
 */
#include "forms/ui/EventNodeForm.h"

#include "common/HelpLauncher.h"
#include "common/Prompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "event_tree_views/ui/EditorIcons.h"
#include "forms/ui/EditAnswer.h"
#include "forms/ui/ReasonForChange.h"
#include "forms/ui/StaleEdit.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/EventNodeEdit.h"
#include "model_edit/ModelEditor.h"

#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

CEventNodeForm::CEventNodeForm(CApplicationState& state, int eventType, QWidget* parent)
    : QDialog(parent), m_State(state), m_EventType(eventType)
{
    setModal(true);
    m_NameEdit = new QLineEdit(this);
    m_NameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_HistoryButton = new QPushButton(QStringLiteral("....."), this);
    m_HistoryButton->setObjectName(QStringLiteral("historyButton"));
    m_HistoryButton->setAccessibleName(QStringLiteral("....."));
    // Kept from becoming the default button when focused, so Enter does not open the history list.
    m_HistoryButton->setAutoDefault(false);
    // Fixed width is the caption's text width plus 24 pixels of padding.
    m_HistoryButton->setFixedWidth(
        m_HistoryButton->fontMetrics().horizontalAdvance(QStringLiteral(".....")) + 24);
    // The library lists live in the history database; without it there is nothing to pick.
    m_HistoryButton->setEnabled(m_State.m_pHistoryStore != nullptr);
    connect(m_HistoryButton, &QPushButton::clicked, this, [this] { PickFromHistory(); });
    m_Description = new QPlainTextEdit(this);
    m_Description->setObjectName(QStringLiteral("descriptionEdit"));
    // Tab moves focus instead of typing a tab, keeping the keyboard path through the rows.
    m_Description->setTabChangesFocus(true);
    m_Buttons = new CFormButtonBox(this);

    connect(m_Buttons, &CFormButtonBox::SaveClicked, this, &CEventNodeForm::OnSave);
    connect(m_Buttons, &CFormButtonBox::CancelClicked, this, &QDialog::reject);
    connect(m_Buttons, &CFormButtonBox::HelpClicked, this, &CEventNodeForm::OnHelp);
    // The platform's help key opens the same help as the Help button.
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CEventNodeForm::OnHelp);
}

void CEventNodeForm::BuildFrame(const QString& nameLabel, const QString& descriptionLabel,
                                const std::function<void(CFormRows&)>& addRows)
{
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("banner"));
    // Only EventType::Accident gets the accident picture and title; any other type shows the event
    // ones.
    const bool accident = m_EventType == EventType::Accident;
    banner->setPixmap(CEditorIcons::Picture(accident ? CItemKind::Accident : CItemKind::Event)
                          .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* bannerText = new QLabel(
        accident ? QStringLiteral("Accident Details") : QStringLiteral("Event Details"), this);
    QFont bannerFont = bannerText->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.4);
    bannerFont.setBold(true);
    bannerText->setFont(bannerFont);
    auto* bannerRow = new QHBoxLayout;
    bannerRow->addWidget(banner);
    bannerRow->addWidget(bannerText, 1);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(8);
    // Assistive technology reads a label without its padding and the asterisk's spacing.
    CFormRows rows(this, grid, {.naming = CFormRows::Naming::Simplified});
    rows.AddRow(nameLabel, m_NameEdit, {.after = m_HistoryButton});
    addRows(rows);
    rows.AddRow(descriptionLabel, m_Description);
    // The reason row comes after the description, and the buttons are added to the tab order after
    // every row.
    m_Reason = ReasonForChange::AddRow(rows);
    rows.ContinueTabOrder({m_Buttons});
    // Tall enough for five text lines plus 12 pixels of frame.
    m_Description->setFixedHeight(m_Description->fontMetrics().lineSpacing() * 5 + 12);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(bannerRow);
    outer->addSpacing(6);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addWidget(m_Buttons);
    setMinimumWidth(520);
}

CUncertaintyButton* CEventNodeForm::AddUncertainty(CUncertainty::Field field,
                                                   const QString& caption,
                                                   std::function<double()> point)
{
    auto* button = new CUncertaintyButton(field, caption, std::move(point), this);
    // Registered so that Prepare loads and OnSave saves every button the form adds.
    m_UncertaintyButtons.append(button);
    return button;
}

bool CEventNodeForm::NameIsBlank() const
{
    const QString name = m_NameEdit->text();
    // An empty name or one of only white space, such as "   ", counts as blank.
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); });
}

// Always returns false, so a Validate step can return its result directly.
bool CEventNodeForm::Refuse(QWidget* field, const QString& text, CPrompter::Icon icon)
{
    CPrompter::Message(text, icon);
    field->setFocus();
    return false;
}

void CEventNodeForm::ApplyPickTexts(const QString& name, const QString& description)
{
    m_NameEdit->setText(name);
    m_Description->setPlainText(description);
}

void CEventNodeForm::SetNewNode(int parentId, int branch)
{
    m_IsEdit = false;
    // The id stays 0 until a successful save sets it from result.newId.
    m_EventId = 0;
    m_ParentId = parentId;
    m_Branch = branch;
}

// Parent and branch are not set here; Prepare takes them from the stored row.
void CEventNodeForm::SetExistingNode(int eventId)
{
    m_IsEdit = true;
    m_EventId = eventId;
}

void CEventNodeForm::Prepare()
{
    // m_Prepared makes repeated shows and saves reuse the filled fields; AnswerStaleEdit clears it
    // to refill.
    if (m_Prepared)
        return;
    m_Prepared = true;
    // Runs for existing nodes too, so its defaults stand wherever the row cannot be read.
    FillNew();
    if (!m_IsEdit)
        return;
    CEventTree row;
    // False when there is no model store or the read fails. The form then keeps FillNew's values
    // and m_Read keeps its default.
    m_Loaded =
        m_State.m_pModelStore && CEventNodeEdit(*m_State.m_pModelStore).ReadNode(m_EventId, row);
    if (!m_Loaded)
        return;
    m_ParentId = row.Event_ParentID;
    m_Branch = row.Event_ParentAction;
    m_NameEdit->setText(row.Event_Name);
    m_Description->setPlainText(row.Event_FunctionDesc);
    FillExisting(row);
    // After the numbers: a button keeps the number its distribution was read with.
    if (!m_UncertaintyButtons.isEmpty())
    {
        const CUncertaintyEdits::Distributions distributions =
            CUncertaintyEdits::Read(*m_State.m_pModelStore, row.Haz_ID, m_EventId, false);
        for (CUncertaintyButton* button : m_UncertaintyButtons)
            button->Load(distributions);
    }
    // OnSave checks this stamp before submitting and passes it to the editor with the request.
    m_Read = CReadStamp::Of(*m_State.m_pModelStore, row);
}

void CEventNodeForm::showEvent(QShowEvent* event)
{
    Prepare();
    QDialog::showEvent(event);
}

void CEventNodeForm::OnSave()
{
    // Preparing here lets a form that was never shown be saved.
    Prepare();
    if (!Validate())
        return;
    for (CUncertaintyButton* button : m_UncertaintyButtons)
        button->FollowPoint();
    CEventTree row;
    row.Event_ID = m_EventId;
    row.Sys_ID = m_State.m_Session.OpenSystemId();
    row.Haz_ID = m_State.m_Session.CurrentHazardId();
    row.Event_Name = m_NameEdit->text();
    // The title always copies the name.
    row.Event_Title = row.Event_Name;
    row.Event_FunctionDesc = m_Description->toPlainText();
    row.Event_Type = m_EventType;
    row.Event_ParentID = m_ParentId;
    row.Event_ParentAction = m_Branch;
    StoreFields(row);

    CEventEditRequest request;
    request.row = row;
    request.reason = ReasonForChange::Of(m_Reason);
    for (const CUncertaintyButton* button : m_UncertaintyButtons)
        button->AddEdit(request.distributions);
    AddLinks(request);
    if (m_IsEdit)
    {
        // A node that could not be read has no parent and branch to keep: writing it would
        // move it under the hazard. Someone else's change since it was read is never
        // overwritten.
        if (!m_Loaded)
        {
            ReportFailed(false);
            return;
        }
        if (!m_Read.Holds(*m_State.m_pModelStore))
        {
            AnswerStaleEdit();
            return;
        }
        // Only an edit asks about a new version; the answer travels in the request.
        request.newVersion = CPrompter::Ask(NewVersionQuestion(), QStringLiteral("Version"));
    }
    const CEditResult result = m_State.Editor().Submit(request, m_Read);
    // NoNewVersion returns silently; a stale result gets the stale-edit answer; any other failure
    // is reported with the add-or-update flag.
    if (!EditWritten(
            result, [this] { AnswerStaleEdit(); }, [this] { ReportFailed(!m_IsEdit); }))
        return;
    // Only an added node takes the new id from the editor.
    if (!m_IsEdit)
        m_EventId = result.newId;
    m_Name = row.Event_Name;
    ReportSaved(!m_IsEdit);
    accept();
}

void CEventNodeForm::AnswerStaleEdit()
{
    CStaleEdit::Answer(m_State, m_Read, *this,
                       [this]
                       {
                           // Clearing the flag makes Prepare read the node again, replacing the
                           // typed values with the stored ones.
                           m_Prepared = false;
                           Prepare();
                       });
}

void CEventNodeForm::OnHelp()
{
    CHelpLauncher::OpenTopic(HelpTopic());
    CPrompter::Status(HelpStatus());
}
