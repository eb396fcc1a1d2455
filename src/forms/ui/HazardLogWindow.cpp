/*
 * Fills the hazard log table from CHazardLog for the session's open system and filters it by
 * status. The status combo filters rows by matching each row number against m_Hazards, which is
 * held in the order the rows were added. Refresh clears and rebuilds both the table and m_Hazards,
 * then applies the current filter. The button and a double-click open the selected hazard's
 * CHazardStatusPage in a modal dialog.
 */
#include "forms/ui/HazardLogWindow.h"

#include "forms/ui/HazardStatusPage.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/HazardLogTable.h"
#include "model_store/ModelDatabase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The first combo entry. Choosing it shows every row, whatever its status.
const QString AllStatuses = QStringLiteral("All");
const QStringList Statuses = {QStringLiteral("Open"), QStringLiteral("Controlled"),
                              QStringLiteral("Closed"), QStringLiteral("Transferred"),
                              QStringLiteral("Obsolete")};
} // namespace

CHazardLogWindow::CHazardLogWindow(CApplicationState& app, QWidget* parent)
    : CLogTableWindow(QStringLiteral("hazardLogWindow"), HazardLogTable::Captions(),
                      HazardLogTable::Headers(), parent),
      m_App(app), m_Status(new QComboBox(this)),
      m_StatusButton(new QPushButton(tr("Status and &Measures..."), this))
{
    using namespace HazardLogTable;
    SetFigureColumns({Tcr, Share, MeasuresVerified, Measures});
    m_Status->setObjectName(QStringLiteral("statusFilter"));
    m_Status->addItem(AllStatuses);
    m_Status->addItems(Statuses);
    m_Status->setToolTip(tr("Shows only the hazards of one status"));
    AddFilter(tr("S&tatus:"), m_Status);
    connect(m_Status, &QComboBox::currentTextChanged, this, &CHazardLogWindow::OnFilter);
    m_StatusButton->setObjectName(QStringLiteral("statusAndMeasuresButton"));
    m_StatusButton->setToolTip(tr("Sets the selected hazard's status, owner and measures"));
    m_StatusButton->setAutoDefault(false);
    AddButton(m_StatusButton);
    connect(m_StatusButton, &QPushButton::clicked, this, &CHazardLogWindow::OnStatusAndMeasures);
    // A double-click on any cell opens the same dialog as the button.
    connect(Table(), &QTableWidget::cellDoubleClicked, this,
            &CHazardLogWindow::OnStatusAndMeasures);
    // The button is enabled only while a row is current.
    connect(Table(), &QTableWidget::currentCellChanged, this,
            [this] { m_StatusButton->setEnabled(CurrentRow() >= 0); });
    Refresh();
}

bool CHazardLogWindow::Refresh()
{
    ClearRows();
    m_Hazards.clear();
    const int sysId = m_App.m_Session.OpenSystemId();
    CSystemList row;
    // With no open system, or one that is missing or has no rows, the table stays empty and the
    // button disabled.
    if (sysId == 0 || !m_App.m_pModelStore->GetSystem(row, sysId) || row.isEmpty())
    {
        setWindowTitle(tr("Hazard Log"));
        SetSummary(tr("No system is open."));
        m_StatusButton->setEnabled(false);
        return false;
    }
    m_Title =
        QStringLiteral("%1 (Version = %2)").arg(row.front().Sys_Name).arg(row.front().Version);
    setWindowTitle(tr("Hazard Log - %1").arg(m_Title));
    CHazardLog log(m_App, sysId);
    if (!log.Read(m_Hazards))
    {
        // The log's own message is used when it gives one, and a generic text otherwise.
        SetSummary(log.Message().isEmpty() ? tr("The hazard log could not be read.")
                                           : log.Message());
        return false;
    }
    using namespace HazardLogTable;
    // Labels order as the run numbers them (H2 before H10).
    double order = 0;
    // The Label figure is the read position: the first hazard gets 0, the next 1, and so on.
    for (const CHazardLog::Hazard& h : m_Hazards)
        AddRow(Cells(h), {{Label, order++},
                          {Tcr, h.tcr},
                          {Share, h.share},
                          {MeasuresVerified, double(Verified(h))},
                          {Measures, double(h.measures.size())}});
    Table()->resizeColumnsToContents();
    OnFilter();
    m_StatusButton->setEnabled(CurrentRow() >= 0);
    return true;
}

void CHazardLogWindow::OnFilter()
{
    const QString status = m_Status->currentText();
    // A row is shown when "All" is chosen or its hazard's status equals the combo text exactly.
    ApplyFilter([&](int row)
                { return status == AllStatuses || m_Hazards.value(row).status == status; });
    // Only statuses that occur are listed, in Statuses order. For 3 Open and 1 Closed the summary
    // reads "4 hazard(s): 3 Open, 1 Closed. Shown: 4."
    QStringList counts;
    for (const QString& s : Statuses)
    {
        const auto n = std::count_if(m_Hazards.begin(), m_Hazards.end(),
                                     [&](const CHazardLog::Hazard& h) { return h.status == s; });
        if (n > 0)
            counts << QStringLiteral("%1 %2").arg(n).arg(s);
    }
    SetSummary(m_Hazards.isEmpty() ? tr("The version has no hazards.")
                                   : tr("%n hazard(s): %1. Shown: %2.", "", int(m_Hazards.size()))
                                         .arg(counts.join(QStringLiteral(", ")))
                                         .arg(ShownRows()));
}

void CHazardLogWindow::OnStatusAndMeasures()
{
    const int row = CurrentRow();
    // A row outside m_Hazards, or no current row, opens nothing.
    if (row < 0 || row >= m_Hazards.size())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("statusAndMeasuresDlg"));
    dialog.setWindowTitle(
        tr("Status and Measures - %1 %2").arg(m_Hazards[row].label, m_Hazards[row].name));
    auto* page = new CHazardStatusPage(m_App, &dialog);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(page, 1);
    layout->addWidget(close);
    connect(close, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The page is filled before exec so the dialog opens already showing this hazard.
    page->Show(m_Hazards[row].id);
    dialog.resize(720, 400);
    dialog.exec();
}

QString CHazardLogWindow::SuggestedFileName() const
{
    // The title is empty until a Refresh has found the open system.
    return QStringLiteral("Hazard Log - %1.csv").arg(m_Title);
}
