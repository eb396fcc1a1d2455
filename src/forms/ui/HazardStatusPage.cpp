/*
 * Shows one hazard's status, owner and measures and runs the workflow steps on it. Show reads the
 * open version's hazard log, keeps the matching hazard in m_Hazard and calls Fill, which rebuilds
 * the labels and the measures table and updates the buttons. Each button handler asks for input,
 * applies one CHazardLog step to a fresh log for the open system, and hands the outcome to Finish.
 * Finish reports the outcome, shows the hazard again from a new read, and emits Changed only when
 * the step was done.
 */
#include "forms/ui/HazardStatusPage.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "forms/ui/HazardWorkflowDlg.h"
#include "model_edit/ApplicationState.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// A read-only value label whose text can be selected by mouse or keyboard and which wraps long
// text.
QLabel* Value(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}
} // namespace

CHazardStatusPage::CHazardStatusPage(CApplicationState& app, QWidget* parent)
    : QWidget(parent), m_App(app), m_Status(Value(this, QStringLiteral("statusText"))),
      m_Owner(Value(this, QStringLiteral("ownerText"))), m_Measures(new QTableWidget(0, 5, this)),
      m_SetStatus(new QPushButton(tr("Set S&tatus..."), this)),
      m_SetOwner(new QPushButton(tr("Set O&wner..."), this)),
      m_AddMeasure(new QPushButton(tr("Add &Measure..."), this)),
      m_SetMeasure(new QPushButton(tr("Set Measu&re..."), this))
{
    setObjectName(QStringLiteral("hazardStatusPage"));
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // The accessible name is the caption without its colon, so "Status:" becomes "Status".
    const auto row = [&](int r, const QString& caption, QLabel* value)
    {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, r, 0, Qt::AlignTop);
        grid->addWidget(value, r, 1);
        value->setAccessibleName(QString(caption).remove(u':'));
    };
    row(0, tr("Status:"), m_Status);
    row(1, tr("Owner:"), m_Owner);
    auto* measuresLabel = new QLabel(tr("Measures:"), this);
    measuresLabel->setBuddy(m_Measures);
    m_Measures->setObjectName(QStringLiteral("measuresTable"));
    m_Measures->setAccessibleName(tr("Measures"));
    m_Measures->setHorizontalHeaderLabels(
        {tr("No."), tr("Measure"), tr("Owner"), tr("Status"), tr("Evidence")});
    m_Measures->verticalHeader()->hide();
    // The table is read-only with single-row selection, and Tab leaves it instead of moving
    // between cells.
    m_Measures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Measures->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Measures->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Measures->setTabKeyNavigation(false);
    m_Measures->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Row height is the font height plus 8 pixels.
    m_Measures->verticalHeader()->setDefaultSectionSize(m_Measures->fontMetrics().height() + 8);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_SetStatus, m_SetOwner, m_AddMeasure, m_SetMeasure})
    {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    m_SetStatus->setObjectName(QStringLiteral("setStatusButton"));
    m_SetOwner->setObjectName(QStringLiteral("setOwnerButton"));
    m_AddMeasure->setObjectName(QStringLiteral("addMeasureButton"));
    m_SetMeasure->setObjectName(QStringLiteral("setMeasureButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(measuresLabel);
    layout->addWidget(m_Measures, 1);
    layout->addLayout(buttons);

    connect(m_SetStatus, &QPushButton::clicked, this, &CHazardStatusPage::OnSetStatus);
    connect(m_SetOwner, &QPushButton::clicked, this, &CHazardStatusPage::OnSetOwner);
    connect(m_AddMeasure, &QPushButton::clicked, this, &CHazardStatusPage::OnAddMeasure);
    connect(m_SetMeasure, &QPushButton::clicked, this, &CHazardStatusPage::OnSetMeasure);
    connect(m_Measures, &QTableWidget::itemSelectionChanged, this,
            &CHazardStatusPage::UpdateButtons);
    connect(m_Measures, &QTableWidget::cellDoubleClicked, this, &CHazardStatusPage::OnSetMeasure);
    // Nothing is shown yet, so the buttons start in the empty hazard's state.
    UpdateButtons();
}

bool CHazardStatusPage::Show(int hazId)
{
    // The requested id is kept even when it is not found, so Finish shows the same id again after
    // a step.
    m_HazardId = hazId;
    m_Hazard = {};
    QList<CHazardLog::Hazard> hazards;
    const int sysId = m_App.m_Session.OpenSystemId();
    bool found = false;
    // The log is read only when both a hazard and an open system are given, and the matching
    // hazard is copied into m_Hazard.
    if (hazId != 0 && sysId != 0 && CHazardLog(m_App, sysId).Read(hazards))
        for (const CHazardLog::Hazard& h : hazards)
            if (h.id == hazId)
            {
                m_Hazard = h;
                found = true;
            }
    Fill();
    return found;
}

void CHazardStatusPage::Fill()
{
    const CHazardLog::Hazard& h = m_Hazard;
    // A zero id means Show found no matching hazard.
    QString status = h.id == 0 ? tr("(the hazard is not in the open version)") : h.status;
    // The status line is built up in parts, for example "Transferred to X - reason", followed by a
    // second line for who closed the hazard when it has been closed.
    if (h.status == QLatin1String("Transferred") && !h.party.isEmpty())
        status += tr(" to %1").arg(h.party);
    if (!h.reason.isEmpty())
        status += tr(" - %1").arg(h.reason);
    if (h.closed)
        status += tr("\nClosed by %1 at %2 (version %3, TCR %4, %5)")
                      .arg(h.closed->by, h.closed->at)
                      .arg(h.closed->version)
                      .arg(FormatScientific(h.closed->tcr), h.closed->verdict);
    m_Status->setText(status);
    m_Owner->setText(h.owner.isEmpty() ? tr("(none)") : h.owner);
    // All old rows are dropped before the measures are added again. Each cell's tooltip repeats
    // its full text for narrow columns.
    m_Measures->setRowCount(0);
    for (const CHazardLog::Measure& m : h.measures)
    {
        const int row = m_Measures->rowCount();
        m_Measures->insertRow(row);
        const QStringList cells = {QString::number(m.number), m.text, m.owner, m.status,
                                   m.evidence};
        for (int column = 0; column < cells.size(); ++column)
        {
            auto* cell = new QTableWidgetItem(cells[column]);
            cell->setToolTip(cells[column]);
            m_Measures->setItem(row, column, cell);
        }
    }
    m_Measures->resizeColumnToContents(0);
    UpdateButtons();
}

void CHazardStatusPage::UpdateButtons()
{
    const bool shown = m_Hazard.id != 0;
    m_SetStatus->setEnabled(shown);
    m_SetOwner->setEnabled(shown);
    m_AddMeasure->setEnabled(shown);
    // Set Measure also needs a measure row to be current.
    m_SetMeasure->setEnabled(shown && m_Measures->currentRow() >= 0);
}

QString CHazardStatusPage::Caption() const
{
    return m_Hazard.label + u' ' + m_Hazard.name;
}

void CHazardStatusPage::Finish(const CHazardLog& log, CHazardLog::Outcome outcome)
{
    // A message box appears only for an outcome other than Done that carries a message. Done goes
    // to the status bar instead.
    if (outcome != CHazardLog::Outcome::Done && !log.Message().isEmpty())
        CPrompter::Message(log.Message(), CPrompter::Icon::Warning, tr("Status and Measures"));
    if (outcome == CHazardLog::Outcome::Done)
        CPrompter::Status(tr("Hazard log of %1 updated.........").arg(m_Hazard.label));
    // The hazard is read again in every case, so the page shows what the log now holds.
    Show(m_HazardId);
    if (outcome == CHazardLog::Outcome::Done)
        emit Changed();
}

void CHazardStatusPage::OnSetStatus()
{
    CHazardWorkflowDlg dlg(CHazardWorkflowDlg::Kind::SetStatus, Caption(), m_Hazard.status, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Each step builds its own log for the system open at that moment.
    CHazardLog log(m_App, m_App.m_Session.OpenSystemId());
    Finish(log, log.SetStatus(m_Hazard.label, dlg.Status()->currentText(),
                              dlg.Party()->text().trimmed(), dlg.Reason()->text().trimmed()));
}

void CHazardStatusPage::OnSetOwner()
{
    bool ok = false;
    const QString owner =
        QInputDialog::getText(this, tr("Set Owner - %1").arg(Caption()), tr("&Owner:"),
                              QLineEdit::Normal, m_Hazard.owner, &ok);
    // Cancel writes nothing. Otherwise the trimmed text, which may be empty, is set as the owner.
    if (!ok)
        return;
    CHazardLog log(m_App, m_App.m_Session.OpenSystemId());
    Finish(log, log.SetOwner(m_Hazard.label, owner.trimmed()));
}

void CHazardStatusPage::OnAddMeasure()
{
    CHazardWorkflowDlg dlg(CHazardWorkflowDlg::Kind::AddMeasure, Caption(), {}, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CHazardLog log(m_App, m_App.m_Session.OpenSystemId());
    Finish(log, log.AddMeasure(m_Hazard.label, dlg.Text()->text().trimmed(),
                               dlg.Owner()->text().trimmed()));
}

void CHazardStatusPage::OnSetMeasure()
{
    const int row = m_Measures->currentRow();
    // A current row outside the held measures does nothing.
    if (row < 0 || row >= m_Hazard.measures.size())
        return;
    const CHazardLog::Measure& measure = m_Hazard.measures[row];
    CHazardWorkflowDlg dlg(CHazardWorkflowDlg::Kind::SetMeasure,
                           tr("%1, measure %2").arg(Caption()).arg(measure.number), measure.status,
                           this);
    // The dialog opens with the measure's present evidence filled in.
    dlg.Evidence()->setText(measure.evidence);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CHazardLog log(m_App, m_App.m_Session.OpenSystemId());
    Finish(log, log.SetMeasure(m_Hazard.label, measure.number, dlg.Status()->currentText(),
                               dlg.Evidence()->text().trimmed()));
}
