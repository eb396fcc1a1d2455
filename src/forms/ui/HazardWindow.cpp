/*
 * Builds the hazard dialog, fills it from the store for an edit, and on Save turns the form into a
 * CHazardEditRequest that m_App.Editor() writes. OnSave runs Validate and then Record, and passes
 * the record to SaveNew for an add or to SaveExisting for an edit. SaveExisting picks Update (same
 * kind of event tree, or a new version) or Replace (kind changed, no new version). Each path
 * stores the saved id and name in members for the caller, then closes with accept(). m_Read, taken
 * in Load, travels with every request so that a stale edit is caught.
 */
#include "forms/ui/HazardWindow.h"

#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/SessionState.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/FormRows.h"
#include "common/ui/ImageButton.h"
#include "common/ui/ShellIcons.h"
#include "forms/NumberField.h"
#include "forms/ui/CopyItemRenameDlg.h"
#include "forms/ui/EditAnswer.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/FormBanner.h"
#include "forms/ui/FaultTreeLinkRow.h"
#include "forms/ui/HazardStatusPage.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"
#include "forms/ui/ReasonForChange.h"
#include "forms/ui/StaleEdit.h"
#include "forms/ui/UncertaintyButton.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelEditor.h"
#include "model_edit/TopSystem.h"
#include "model_store/ModelDatabase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// NotSavedStatus and AddedStatus are shared by SaveNew and Replace. NoText and YesText are the two
// combo items; Standard() compares the current text with YesText, so index 1 means a standard
// tree.
const QString NotSavedStatus =
    QStringLiteral("Hazard Details Not Saved.Please verify the data .............");
const QString AddedStatus = QStringLiteral("Hazard Details Added Successfully .............");
const QString NoText = QStringLiteral("No");
const QString YesText = QStringLiteral("Yes");

// A number pair with a unit text and its uncertainty button after it, as one row of the form.
QWidget* PairRow(QWidget* parent, CNumberPairEdit* pair, QLabel* before, QLabel* unit,
                 CUncertaintyButton* uncertainty)
{
    // The row has zero margins so it sits level with the other grid rows, and the pair takes
    // stretch 1 so it gets the spare width. When before is null (the duration row), a blank label
    // of the same fixed width fills the gap. The unit label's minimum width of "Train Mile" plus 8
    // px keeps the uncertainty buttons of both rows in one column whatever the units are.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    pair->setParent(row);
    layout->addWidget(pair, 1);
    // Both rows keep room for "Per", so the two pairs line up.
    auto* gap = before ? before : new QLabel;
    gap->setParent(row);
    gap->setFixedWidth(gap->fontMetrics().horizontalAdvance(QStringLiteral("Per")) + 2);
    layout->addWidget(gap);
    unit->setParent(row);
    unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("Train Mile")) + 8);
    layout->addWidget(unit);
    uncertainty->setParent(row);
    layout->addWidget(uncertainty);
    return row;
}
} // namespace

// The id goes to one of two members. For an add it is the owner and m_HazardId stays 0 until
// SaveNew. For an edit it is the hazard, and m_OwnerId stays 0 until Load copies System_ID from
// the row. The uncertainty buttons hold lambdas that read the pair edits when they are called, so
// they see the current typed values.
CHazardWindow::CHazardWindow(CApplicationState& app, bool edit, int id, QWidget* parent)
    : QDialog(parent), m_App(app), m_Edit(edit), m_OwnerId(edit ? 0 : id),
      m_HazardId(edit ? id : 0),
      m_Duration(new CNumberPairEdit(QStringLiteral("duration"),
                                     QStringLiteral(" Hazard Duration  (D) *"))),
      m_DurationUnit(new QLabel), m_FromDatabase(new QComboBox(this)),
      m_Rate(new CNumberPairEdit(QStringLiteral("rate"),
                                 QStringLiteral("Initial Hazard Rate (HR) *"))),
      m_RateUnit(new QLabel),
      m_DurationUncertainty(new CUncertaintyButton(CUncertainty::Field::Duration,
                                                   QStringLiteral("Hazard Duration (D)"),
                                                   [this] { return m_Duration->Value(); })),
      m_RateUncertainty(new CUncertaintyButton(CUncertainty::Field::Rate,
                                               QStringLiteral("Initial Hazard Rate (HR)"),
                                               [this] { return m_Rate->Value(); })),
      m_Buttons(new CFormButtonBox(this)), m_Tabs(new QTabWidget(this)),
      m_StatusPage(new CHazardStatusPage(app, m_Tabs))
{
    setObjectName(QStringLiteral("hazardWindow"));
    setWindowTitle(QStringLiteral("Toravin Model Vozezur - Hazard Details"));
    m_DurationUnit->setObjectName(QStringLiteral("durationUnit"));
    m_RateUnit->setObjectName(QStringLiteral("rateUnit"));
    // Index 0 is No and index 1 is Yes; Load sets the index from IsProbFromDatabase and relies on
    // this order.
    m_FromDatabase->addItems({NoText, YesText});

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);
    CFormRows rows(this, grid);
    m_Name = rows.AddLine(QStringLiteral("Hazard  Name *"), QStringLiteral("nameEdit"),
                          QStringLiteral("The name of the hazard, as the system tree shows it."));
    rows.AddRow(QStringLiteral(" Hazard Duration  (D) *"),
                PairRow(this, m_Duration, nullptr, m_DurationUnit, m_DurationUncertainty),
                {.focusTarget = m_Duration->Mantissa(),
                 .help = QStringLiteral("The duration D of the hazard: mantissa, then the "
                                        "exponent of ten (2.5 and -6 for 0.0000025).")});
    rows.AddRow(QStringLiteral("Cjk and Sjk from Database ?"), m_FromDatabase,
                {.objectName = QStringLiteral("fromDatabaseCombo"),
                 .help = QStringLiteral("Yes gives the hazard the standard tree of six accidents, "
                                        "whose figures are entered on the Accident Info page; No "
                                        "lets you build its event tree by hand.")});
    rows.AddRow(
        QStringLiteral("Initial Hazard Rate (HR) *"),
        PairRow(this, m_Rate, new QLabel(QStringLiteral("Per")), m_RateUnit, m_RateUncertainty),
        {.focusTarget = m_Rate->Mantissa(),
         .help = QStringLiteral("The initial hazard rate HR: mantissa, then the exponent "
                                "of ten.")});
    // The link row must exist before Load runs at the end of the constructor, because Load calls
    // m_RateLink->Load.
    m_RateLink = new CFaultTreeLinkRow(m_App, m_Rate, m_RateUncertainty, this);
    rows.AddRow(QStringLiteral("HR from fault tree"), m_RateLink,
                {.help = QStringLiteral("A fault tree of the version whose top gives HR, worked "
                                        "out again whenever the tree changes; none: HR as "
                                        "typed.")});
    m_Notes = rows.AddText(QStringLiteral("Description"), QStringLiteral("descriptionEdit"),
                           QStringLiteral("What the hazard is and how it arises."));
    m_Mitigation =
        rows.AddText(QStringLiteral("Hazard Mitigation Measures"), QStringLiteral("mitigationEdit"),
                     QStringLiteral("The measures that reduce the hazard."));
    m_Validation = rows.AddText(QStringLiteral("Validation"), QStringLiteral("validationEdit"),
                                QStringLiteral("How the figures of the hazard were validated."));
    m_Reason = ReasonForChange::AddRow(rows);
    m_Duration->SetAccessibleNames(QStringLiteral(" Hazard Duration  (D) *"),
                                   QStringLiteral(" Hazard Duration  (D) * exponent"));
    m_Rate->SetAccessibleNames(QStringLiteral("Initial Hazard Rate (HR) *"),
                               QStringLiteral("Initial Hazard Rate (HR) * exponent"));
    m_Duration->Exponent()->setWhatsThis(QStringLiteral("The exponent of ten of D."));
    m_Rate->Exponent()->setWhatsThis(QStringLiteral("The exponent of ten of HR."));
    // The Save, Cancel and Help buttons follow the last form row in the tab order.
    rows.ContinueTabOrder({m_Buttons->Save(), m_Buttons->Cancel(), m_Buttons->Help()});

    // The details on one tab; the hazard log's status and measures of a stored hazard on the
    // other, written step by step apart from Save.
    auto* details = new QWidget(m_Tabs);
    details->setObjectName(QStringLiteral("detailsPage"));
    grid->setContentsMargins(9, 9, 9, 9);
    details->setLayout(grid);
    m_Tabs->addTab(details, tr("&Details"));
    m_Tabs->addTab(m_StatusPage, tr("Status and &Measures"));
    // Tab 1 is enabled only for an edit, because a new hazard has no id whose log could be shown.
    m_Tabs->setTabEnabled(1, m_Edit);
    // The hazard log comes with a run of the whole version: read only when the tab is shown.
    // Its steps rewrite no field of the form, nor its stamp.
    connect(m_Tabs, &QTabWidget::currentChanged, this,
            [this](int index)
            {
                // The page is reloaded only when it is not already showing this hazard, so
                // switching tabs back and forth does not run the version again.
                if (index == 1 && m_StatusPage->Hazard().id != m_HazardId)
                    m_StatusPage->Show(m_HazardId);
            });
    m_Tabs->setTabToolTip(1, m_Edit ? tr("The hazard's status, owner and measures")
                                    : tr("Save the new hazard first"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new CFormBanner(CShellIcons::TreeImage(CItemKind::Hazard), tr("Hazard details"), this));
    layout->addSpacing(6);
    layout->addWidget(m_Tabs, 1);
    layout->addSpacing(6);
    layout->addWidget(m_Buttons);
    setMinimumWidth(600);

    connect(m_Buttons, &CFormButtonBox::SaveClicked, this, &CHazardWindow::OnSave);
    connect(m_Buttons, &CFormButtonBox::CancelClicked, this, &CHazardWindow::reject);
    connect(m_Buttons, &CFormButtonBox::HelpClicked, this, &CHazardWindow::OnHelp);

    CPrompter::Status(QStringLiteral("Opens the Hazard Details Dialog to enter details......."));
    // Load fills widgets that all exist by this point; focus goes to the name field afterwards.
    Load();
    m_Name->setFocus();
}

// The result depends on m_OwnerId. For an edit it is meaningful only once Load has copied
// System_ID from the stored row.
int CHazardWindow::TopSystem() const
{
    return CTopSystem::Of(*m_App.m_pModelStore, m_OwnerId);
}

// For an edit whose row cannot be read, the fields stay empty and m_Loaded stays false, so
// Loaded() reports false. The units and the rate link are still set for both add and edit.
void CHazardWindow::Load()
{
    if (m_Edit)
    {
        // The session's current hazard id is set before the read, and is kept even if the read
        // fails.
        m_App.m_Session.SetCurrentHazardId(m_HazardId);
        CHazardList rows;
        if (m_App.m_pModelStore->GetHazard(rows, m_HazardId) && !rows.isEmpty())
        {
            m_Loaded = true;
            m_Stored = rows.first();
            m_OwnerId = m_Stored.System_ID;
            m_Name->setText(m_Stored.Haz_Name);
            m_Duration->SetValue(m_Stored.Haz_Duration);
            m_Rate->SetValue(m_Stored.Haz_Rate);
            m_FromDatabase->setCurrentIndex(m_Stored.IsProbFromDatabase ? 1 : 0);
            m_Notes->setPlainText(m_Stored.Haz_Notes);
            m_Mitigation->setPlainText(m_Stored.Haz_Mitigation);
            m_Validation->setPlainText(m_Stored.Haz_Validation);
            const CUncertaintyEdits::Distributions distributions =
                CUncertaintyEdits::Read(*m_App.m_pModelStore, m_HazardId, m_HazardId, true);
            // Both buttons load from the one set of distributions read for this hazard.
            m_DurationUncertainty->Load(distributions);
            m_RateUncertainty->Load(distributions);
            // The stamp records what was just read. SaveExisting and the editor check it later to
            // detect another writer.
            m_Read = CReadStamp::Of(*m_App.m_pModelStore, m_Stored);
            CPrompter::Status(QStringLiteral("Edit the Hazard Details  ............."));
        }
    }
    // The units of the system version the hazard belongs to.
    QString units;
    QString costUnits;
    m_App.GetSystemUnits(TopSystem(), units, costUnits);
    m_DurationUnit->setText(units);
    m_RateUnit->setText(units);
    // A new hazard passes 0 as its id, because it has none yet.
    m_RateLink->Load(TopSystem(), m_Edit ? m_HazardId : 0, CUncertainty::Field::Rate);
}

// Used by all four request kinds. Each button adds only its own edit into request.distributions,
// and the fault-tree change comes from the link row.
CHazardEditRequest CHazardWindow::Request(CHazardEditRequest::Kind kind,
                                          const CHazard& record) const
{
    CHazardEditRequest request;
    request.kind = kind;
    request.record = record;
    request.hazardId = m_HazardId;
    request.topSystemId = TopSystem();
    request.reason = ReasonForChange::Of(m_Reason);
    m_DurationUncertainty->AddEdit(request.distributions);
    m_RateUncertainty->AddEdit(request.distributions);
    request.rateTree = m_RateLink->Change();
    return request;
}

bool CHazardWindow::Standard() const
{
    return m_FromDatabase->currentText() == YesText;
}

// A name that is empty or only whitespace is refused. For example, "   " moves start to 3, which
// equals the size. The duration is checked before the rate and the check stops at the first
// failure, so only one number message shows at a time.
bool CHazardWindow::Validate() const
{
    const QString name = m_Name->text();
    qsizetype start = 0;
    while (start < name.size() && name.at(start).isSpace())
        ++start;
    if (start == name.size())
    {
        CPrompter::Message(QStringLiteral("The \"Hazard Name\" field cannot be blank"));
        m_Name->setFocus();
        return false;
    }
    if (!m_Duration->Check(CNumberField::HazardDuration()) ||
        !m_Rate->Check(CNumberField::InitialHazardRate()))
        return false;
    CPrompter::Status(QStringLiteral("Validating the entered details  ............."));
    return true;
}

CHazard CHazardWindow::Record() const
{
    // An edit starts from m_Stored so columns the form lacks keep their stored values. Analyst and
    // approver are still always cleared, and the title always copies the name.
    CHazard record = m_Edit ? m_Stored : CHazard();
    record.Haz_Name = m_Name->text();
    record.Haz_Title = record.Haz_Name;
    record.Haz_Analyst.clear();
    record.Haz_Approvedby.clear();
    record.Haz_Duration = m_Duration->Value();
    record.Haz_Rate = m_Rate->Value();
    record.IsProbFromDatabase = Standard();
    record.Haz_Notes = CFormRows::TextOf(m_Notes);
    record.Haz_Mitigation = CFormRows::TextOf(m_Mitigation);
    record.Haz_Validation = CFormRows::TextOf(m_Validation);
    record.System_ID = m_OwnerId;
    return record;
}

void CHazardWindow::OnSave()
{
    if (!Validate())
        return;
    // This runs only after validation succeeds and before Record and Request, so the buttons have
    // been brought to the current point values before Request collects their edits.
    m_DurationUncertainty->FollowPoint();
    m_RateUncertainty->FollowPoint();
    if (m_Edit)
        SaveExisting(Record());
    else
        SaveNew(Record());
}

void CHazardWindow::SaveNew(const CHazard& record)
{
    // For an add, m_Read is the default stamp, since Load only takes one for an edit. On failure
    // the dialog stays open with a status message.
    const CEditResult result =
        m_App.Editor().Submit(Request(CHazardEditRequest::Kind::Add, record), m_Read);
    if (!result.Written())
    {
        CPrompter::Status(NotSavedStatus);
        return;
    }
    m_HazardId = result.newId;
    m_HazardName = record.Haz_Name;
    CPrompter::Status(AddedStatus);
    accept();
}

// The row is read again here. If it cannot be read, the form's record is sent as a plain update
// with events kept and the name read at load.
void CHazardWindow::SaveExisting(CHazard record)
{
    CHazardList stored;
    if (!m_App.m_pModelStore->GetHazard(stored, m_HazardId) || stored.isEmpty())
    {
        Update(record, CHazardRows::Events::Keep, m_Stored.Haz_Name, false);
        return;
    }
    // Someone else's change since the form read the hazard is never overwritten.
    if (!m_Read.Holds(*m_App.m_pModelStore))
    {
        AnswerStaleEdit();
        return;
    }
    const CHazard& old = stored.first();
    const bool wasStandard = old.IsProbFromDatabase;
    const bool standard = record.IsProbFromDatabase;
    // This is asked on every save of an existing hazard, whether or not the kind of tree changed.
    const bool newVersion =
        CPrompter::Ask(QStringLiteral("Do you want to save the hazard as a new version?"),
                       QStringLiteral("Version"));
    // With the kind unchanged the events are kept, and newVersion only decides how Update stores
    // the record.
    if (wasStandard == standard)
    {
        Update(record, CHazardRows::Events::Keep, old.Haz_Name, newVersion);
        return;
    }
    // With the kind changed and no new version, the old hazard is replaced by a new one with its
    // own id.
    if (!newVersion)
    {
        Replace(record, old);
        return;
    }
    // The same hazard changes its kind of tree: its events go, and a standard hazard gets the
    // seven standard events.
    const auto events = standard ? CHazardRows::Events::Standard : CHazardRows::Events::Manual;
    // m_KindChanged becomes true only when this update was written.
    m_KindChanged = Update(record, events, old.Haz_Name, true);
}

bool CHazardWindow::Update(const CHazard& record, CHazardRows::Events events,
                           const QString& oldName, bool newVersion)
{
    // EditWritten gets two handlers: one for a stale stamp, which offers to reload, and one for
    // any other failure, which shows a status and a message. On false the dialog stays open.
    CHazardEditRequest request = Request(CHazardEditRequest::Kind::Update, record);
    request.events = events;
    request.oldName = oldName;
    request.newVersion = newVersion;
    if (!EditWritten(
            m_App.Editor().Submit(request, m_Read), [this] { AnswerStaleEdit(); },
            []
            {
                CPrompter::Status(QStringLiteral(
                    "Unable to update Hazard details. Please check input data............."));
                CPrompter::Message(
                    QStringLiteral("Unable to update Hazard details. Please check input data"));
            }))
        return false;
    m_HazardName = record.Haz_Name;
    m_App.m_Session.SetCurrentHazardName(record.Haz_Name);
    CPrompter::Status(QStringLiteral("Hazard Details Updated Successfully ............."));
    accept();
    return true;
}

// The session's current name is set to the old hazard first. It moves to the new name only when
// the replacement is written.
void CHazardWindow::Replace(CHazard record, const CHazard& stored)
{
    m_App.m_Session.SetCurrentHazardName(stored.Haz_Name);
    // A replacement may not reuse the old name. Answering No returns to the form with nothing
    // written.
    if (record.Haz_Name == stored.Haz_Name)
    {
        if (!CPrompter::Ask(QStringLiteral("The System already has an hazard with name - \"") +
                            stored.Haz_Name +
                            QStringLiteral("\"\n\n * Click 'Yes' to delete the existing hazard "
                                           "and enter new hazard with different name\n * Click "
                                           "'No' to return to the hazard window.")))
            return;
        for (;;)
        {
            CCopyItemRenameDlg rename(record.Haz_Name, this);
            // Cancelling the rename submits GiveUp. It returns without accepting, whether or not
            // that write succeeded.
            if (rename.exec() != QDialog::Accepted)
            {
                // The analyst chose to give the old hazard up; without a new name nothing
                // takes its place.
                if (!m_App.Editor()
                         .Submit(Request(CHazardEditRequest::Kind::GiveUp, record), m_Read)
                         .Written())
                    CPrompter::Message(QStringLiteral("Unable to delete the Hazard."));
                return;
            }
            // Example: old name "Overspeed". Typing "Overspeed" again shows the message and
            // reopens the rename dialog; "Overspeed 2" leaves the loop.
            if (rename.NewName() != stored.Haz_Name)
            {
                record.Haz_Name = rename.NewName();
                record.Haz_Title = record.Haz_Name;
                break;
            }
            CPrompter::Message(QStringLiteral("Please enter a different name for hazard"));
        }
    }
    const CEditResult result =
        m_App.Editor().Submit(Request(CHazardEditRequest::Kind::Replace, record), m_Read);
    if (!result.Written())
    {
        // A stale stamp gets the reload offer, and any other failure only gets the status line.
        if (result.status == CEditResult::Status::Stale)
            AnswerStaleEdit();
        else
            CPrompter::Status(NotSavedStatus);
        return;
    }
    // The replacement's new id replaces the edited one, and Replaced() tells the caller so.
    m_HazardId = result.newId;
    m_HazardName = record.Haz_Name;
    m_Replaced = true;
    m_App.m_Session.SetCurrentHazardName(record.Haz_Name);
    CPrompter::Status(AddedStatus);
    accept();
}

void CHazardWindow::AnswerStaleEdit()
{
    // Load is the reread action, so the fields, the stored row and m_Read are refreshed together.
    CStaleEdit::Answer(m_App, m_Read, *this, [this] { Load(); });
}

void CHazardWindow::OnHelp()
{
    CHelpLauncher::OpenTopic(HelpTopics::AddHazard);
    CPrompter::Status(QStringLiteral("Display the Hazard help information  ............."));
}
