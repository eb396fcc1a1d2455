#include "forms/ui/HazardLogWindow.h"

#include "model_edit/ApplicationState.h"
#include "model_edit/HazardLogTable.h"
#include "model_store/ModelDatabase.h"

#include <QComboBox>
#include <QTableWidget>

namespace
{
const QString AllStatuses = QStringLiteral("All");
const QStringList Statuses = {QStringLiteral("Open"), QStringLiteral("Controlled"),
                              QStringLiteral("Closed"), QStringLiteral("Transferred"),
                              QStringLiteral("Obsolete")};
} // namespace

CHazardLogWindow::CHazardLogWindow(CApplicationState& app, QWidget* parent)
    : CLogTableWindow(QStringLiteral("hazardLogWindow"), HazardLogTable::Captions(),
                      HazardLogTable::Headers(), parent),
      m_App(app), m_Status(new QComboBox(this))
{
    using namespace HazardLogTable;
    SetFigureColumns({Tcr, Share, MeasuresVerified, Measures});
    m_Status->setObjectName(QStringLiteral("statusFilter"));
    m_Status->addItem(AllStatuses);
    m_Status->addItems(Statuses);
    m_Status->setToolTip(tr("Shows only the hazards of one status"));
    AddFilter(tr("S&tatus:"), m_Status);
    connect(m_Status, &QComboBox::currentTextChanged, this, &CHazardLogWindow::OnFilter);
    Refresh();
}

bool CHazardLogWindow::Refresh()
{
    ClearRows();
    m_Hazards.clear();
    const int sysId = m_App.m_Session.OpenSystemId();
    CSystemList row;
    if (sysId == 0 || !m_App.m_pModelStore->GetSystem(row, sysId) || row.isEmpty())
    {
        setWindowTitle(tr("Hazard Log"));
        SetSummary(tr("No system is open."));
        return false;
    }
    m_Title =
        QStringLiteral("%1 (Version = %2)").arg(row.front().Sys_Name).arg(row.front().Version);
    setWindowTitle(tr("Hazard Log - %1").arg(m_Title));
    CHazardLog log(m_App, sysId);
    if (!log.Read(m_Hazards))
    {
        SetSummary(log.Message().isEmpty() ? tr("The hazard log could not be read.")
                                           : log.Message());
        return false;
    }
    using namespace HazardLogTable;
    // Labels order as the run numbers them (H2 before H10).
    double order = 0;
    for (const CHazardLog::Hazard& h : m_Hazards)
        AddRow(Cells(h), {{Label, order++},
                          {Tcr, h.tcr},
                          {Share, h.share},
                          {MeasuresVerified, double(Verified(h))},
                          {Measures, double(h.measures.size())}});
    Table()->resizeColumnsToContents();
    OnFilter();
    return true;
}

void CHazardLogWindow::OnFilter()
{
    const QString status = m_Status->currentText();
    ApplyFilter([&](int row)
                { return status == AllStatuses || m_Hazards.value(row).status == status; });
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

QString CHazardLogWindow::SuggestedFileName() const
{
    return QStringLiteral("Hazard Log - %1.csv").arg(m_Title);
}
