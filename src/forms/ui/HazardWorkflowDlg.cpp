/*
 * Builds one of three small workflow forms according to Kind, and enables OK only when that kind's
 * required fields are filled. Fields a kind does not build stay null, and so do their accessors.
 * SetStatus and SetMeasure share a status combo that preselects the step after the current one.
 * UpdateOk re-checks on each edit only for the kinds whose OK depends on text.
 */
#include "forms/ui/HazardWorkflowDlg.h"

#include "common/ui/FormRows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The order of each list matters: the status row offers the item after the current one.
const QStringList HazardStatuses = {QStringLiteral("Open"), QStringLiteral("Controlled"),
                                    QStringLiteral("Closed"), QStringLiteral("Transferred"),
                                    QStringLiteral("Obsolete")};
const QStringList MeasureStatuses = {QStringLiteral("Proposed"), QStringLiteral("Implemented"),
                                     QStringLiteral("Verified")};
} // namespace

CHazardWorkflowDlg::CHazardWorkflowDlg(Kind kind, const QString& hazard, const QString& current,
                                       QWidget* parent)
    : QDialog(parent), m_Kind(kind),
      m_Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("hazardWorkflowDlg"));
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    CFormRows rows(this, grid, {.naming = CFormRows::Naming::Plain});
    // This sets m_Status, and it is only called by the kinds that have a status.
    const auto statusRow = [&](const QStringList& statuses, const QString& help)
    {
        m_Status = new QComboBox(this);
        m_Status->addItems(statuses);
        // The next step is offered first.
        const int now = int(statuses.indexOf(current));
        // Example: current "Controlled" (index 1) preselects "Closed". The last item ("Obsolete"
        // or "Verified"), or a status not in the list, falls back to index 0.
        m_Status->setCurrentIndex(now >= 0 && now + 1 < statuses.size() ? now + 1 : 0);
        rows.AddRow(tr("&Status:"), m_Status,
                    {.objectName = QStringLiteral("statusCombo"), .help = help});
    };
    switch (kind)
    {
    case Kind::SetStatus:
        setWindowTitle(tr("Set Status - %1").arg(hazard));
        statusRow(HazardStatuses, tr("The hazard's new status; it is now %1.").arg(current));
        m_Party = rows.AddLine(tr("&Transferred to:"), QStringLiteral("partyEdit"),
                               tr("Who takes the hazard over, for Transferred."));
        m_Reason = rows.AddLine(tr("&Reason:"), QStringLiteral("reasonEdit"),
                                tr("Why the status changes; Transferred and Obsolete need one."));
        // Status, party and reason all re-run UpdateOk. AddMeasure watches only its text, and
        // SetMeasure connects nothing, so its OK stays enabled.
        connect(m_Status, &QComboBox::currentTextChanged, this, &CHazardWorkflowDlg::UpdateOk);
        connect(m_Party, &QLineEdit::textChanged, this, &CHazardWorkflowDlg::UpdateOk);
        connect(m_Reason, &QLineEdit::textChanged, this, &CHazardWorkflowDlg::UpdateOk);
        break;
    case Kind::AddMeasure:
        setWindowTitle(tr("Add Measure - %1").arg(hazard));
        m_Text = rows.AddLine(tr("&Measure:"), QStringLiteral("measureEdit"),
                              tr("What reduces the hazard."));
        m_Owner = rows.AddLine(tr("&Owner:"), QStringLiteral("ownerEdit"),
                               tr("Who puts the measure in place."));
        connect(m_Text, &QLineEdit::textChanged, this, &CHazardWorkflowDlg::UpdateOk);
        break;
    case Kind::SetMeasure:
        setWindowTitle(tr("Set Measure - %1").arg(hazard));
        statusRow(MeasureStatuses, tr("The measure's new status; it is now %1.").arg(current));
        m_Evidence = rows.AddLine(tr("&Evidence:"), QStringLiteral("evidenceEdit"),
                                  tr("A reference to what shows the measure in place; "
                                     "Verified needs one to close the hazard."));
        break;
    }
    rows.ContinueTabOrder(
        {m_Buttons->button(QDialogButtonBox::Ok), m_Buttons->button(QDialogButtonBox::Cancel)});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(m_Buttons);
    connect(m_Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(460);
    // One call at the end sets the starting state; for example, Add Measure opens with OK disabled
    // because its text is empty.
    UpdateOk();
}

// Whitespace-only input counts as empty. AddMeasure needs a text. SetStatus needs party and reason
// for Transferred, and a reason for Obsolete. Other statuses and SetMeasure are always OK. The
// party field is editable only while Transferred is chosen.
void CHazardWorkflowDlg::UpdateOk()
{
    bool ok = true;
    if (m_Kind == Kind::AddMeasure)
        ok = !m_Text->text().trimmed().isEmpty();
    if (m_Kind == Kind::SetStatus)
    {
        const QString status = m_Status->currentText();
        m_Party->setEnabled(status == QLatin1String("Transferred"));
        if (status == QLatin1String("Transferred"))
            ok = !m_Party->text().trimmed().isEmpty() && !m_Reason->text().trimmed().isEmpty();
        else if (status == QLatin1String("Obsolete"))
            ok = !m_Reason->text().trimmed().isEmpty();
    }
    m_Buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}
