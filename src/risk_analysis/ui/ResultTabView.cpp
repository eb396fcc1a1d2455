/*
 * The lower pane of result lists. Each of the three lists is created through an AddView factory
 * and set up once in the constructor. The CResultSink calls each append to one list, and
 * ClearResults empties all three. The Uncertainty tab is made on demand by ShowUncertaintyTab and
 * removed again by ClearResults, with m_Uncertainty null whenever it is absent. Context help picks
 * a topic from the focus and the current tab.
 */
#include "risk_analysis/ui/ResultTabView.h"

#include "common/HelpTopics.h"
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/UncertaintyView.h"

#include <QTabBar>

CResultTabView::CResultTabView(std::function<QString()> systemName, QWidget* parent)
    : CTabView(parent), m_SystemName(std::move(systemName))
{
    setObjectName(QStringLiteral("resultTabs"));
    // A click on a tab takes the focus, so F1 then asks about the tab strip.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    const char* labels[3] = {"Result", "Accident Rates", "Collective Risks"};
    const char* names[3] = {"resultList", "accidentRateList", "collectiveRiskList"};
    // The set-up calls after the loop dereference m_Lists, so each list must exist once AddView
    // returns.
    for (int i = 0; i < 3; ++i)
    {
        AddView(i, QString::fromUtf8(labels[i]),
                [this, i, names](QWidget* owner)
                {
                    m_Lists[i] = new CResultListView(owner);
                    m_Lists[i]->setObjectName(QString::fromUtf8(names[i]));
                    return m_Lists[i];
                });
    }
    m_Lists[ResultTab]->SetUpResultColumns();
    m_Lists[AccidentRateTab]->SetUpAccidentRateColumns();
    m_Lists[CollectiveRiskTab]->SetUpCollectiveRiskColumns();
}

CResultListView* CResultTabView::GetList(int index) const
{
    // Index 3, the Uncertainty tab, is not a list and gives null.
    return index >= 0 && index < 3 ? m_Lists[index] : nullptr;
}

void CResultTabView::ClearResults()
{
    for (CResultListView* list : m_Lists)
        list->ClearRows();
    if (m_Uncertainty)
    {
        // The pointer is reset so that the next ShowUncertaintyTab makes a fresh view.
        DeleteView(indexOf(m_Uncertainty));
        m_Uncertainty = nullptr;
    }
}

CUncertaintyView* CResultTabView::ShowUncertaintyTab()
{
    if (!m_Uncertainty)
    {
        AddView(UncertaintyTab, QStringLiteral("Uncertainty"),
                [this](QWidget* owner)
                {
                    m_Uncertainty = new CUncertaintyView(owner);
                    return m_Uncertainty;
                });
    }
    // The tab is selected whether it was just made or already there.
    SetActiveView(indexOf(m_Uncertainty));
    return m_Uncertainty;
}

void CResultTabView::AddResultRow(const ResultRow& row)
{
    // The system name is read as each row is added; without a function, the cell stays empty.
    m_Lists[ResultTab]->AppendRow({m_SystemName ? m_SystemName() : QString(), row.VersionText,
                                   row.HazardNumber, row.HazardLabel, row.TotalRiskText});
}

void CResultTabView::AddAccidentRateRow(const ResultRow& row)
{
    m_Lists[AccidentRateTab]->AppendRow({row.VersionText, row.HazardNumber, row.HazardLabel,
                                         row.RateText, row.AccidentLabel, row.ProbabilityText,
                                         row.AccidentRateText});
}

void CResultTabView::AddCollectiveRiskRow(const ResultRow& row)
{
    m_Lists[CollectiveRiskTab]->AppendRow({row.VersionText, row.HazardNumber, row.HazardLabel,
                                           row.RateText, row.CostText, row.RiskText});
}

void CResultTabView::FitColumnsToRows()
{
    for (CResultListView* list : m_Lists)
        list->WidenColumnsToContents();
}

QString CResultTabView::OnContextHelp()
{
    // The tab bar takes focus on a click, given the focus policy set in the constructor, so F1
    // there gives the general topic whatever tab is current.
    if (tabBar()->hasFocus())
        return HelpTopics::MianScreenWithResults;
    switch (currentIndex())
    {
    case ResultTab:
        return HelpTopics::ResultOutput;
    case AccidentRateTab:
        return HelpTopics::AccidentRates;
    case CollectiveRiskTab:
        return HelpTopics::CollectiveRisks;
    case UncertaintyTab:
        return HelpTopics::Uncertainty;
    default:
        return HelpTopics::MianScreenWithResults;
    }
}
