/*
 * Shows the runner's last fault tree result as a tab with a figures label, a filter box of basic
 * events, a spin box for how many cut sets to list, a note and a table of the listed sets. The
 * runner's Started, Finished and Cleared signals all call Fill, which rebuilds the box and the
 * table from scratch and then calls ApplyFilter to hide rows and write the note. The chosen event
 * is kept by name in m_Event, so it survives refills. Changing the spin box asks the runner for a
 * new run; it does not trim the table.
 */
#include "risk_analysis/ui/CutSetsView.h"

#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/ui/TableCsv.h"
#include "risk_analysis/ui/FaultTreeRunStatus.h"
#include "risk_analysis/ui/FaultTreeRunner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
enum Column
{
    RankColumn,
    ProbabilityColumn,
    OrderColumn,
    EventsColumn
};
// Each Events cell stores its row's event indexes under this role, so ApplyFilter matches by index
// without parsing the shown names.
constexpr int EventsRole = Qt::UserRole;

QTableWidgetItem* Cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

CCutSetsView::CCutSetsView(CFaultTreeRunner& runner, QWidget* parent)
    : QWidget(parent), m_Runner(runner), m_Status(new CFaultTreeRunStatus(runner, this)),
      m_Figures(new QLabel(this)), m_Filter(new QComboBox(this)), m_Listed(new QSpinBox(this)),
      m_Note(new QLabel(this)), m_Table(new QTableWidget(this)),
      m_Copy(new QPushButton(QStringLiteral("&Copy"), this)),
      m_Save(new QPushButton(QStringLiteral("&Save CSV..."), this))
{
    setObjectName(QStringLiteral("cutSetsView"));
    m_Figures->setObjectName(QStringLiteral("cutSetsFigures"));
    m_Figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_Figures->setAccessibleName(QStringLiteral("Top event probability and approximations"));
    m_Filter->setObjectName(QStringLiteral("cutSetsFilter"));
    m_Filter->setAccessibleName(QStringLiteral("Show only the cut sets holding this event"));
    m_Filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_Listed->setObjectName(QStringLiteral("cutSetsListed"));
    m_Listed->setAccessibleName(QStringLiteral("How many cut sets to list"));
    m_Listed->setRange(1, CFaultTreeRunner::MaxListed);
    m_Listed->setValue(runner.Listed());
    // With keyboard tracking off, valueChanged fires only when an edit is finished, so typing
    // "250" does not first start runs for 2 and 25.
    m_Listed->setKeyboardTracking(false);
    m_Note->setObjectName(QStringLiteral("cutSetsNote"));
    m_Note->setWordWrap(true);
    m_Table->setObjectName(QStringLiteral("cutSetsTable"));
    m_Table->setAccessibleName(QStringLiteral("Minimal cut sets, the most probable first"));
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setTabKeyNavigation(false);
    m_Table->verticalHeader()->hide();
    m_Table->setColumnCount(4);
    m_Table->setHorizontalHeaderLabels({QStringLiteral("Rank"), QStringLiteral("Probability"),
                                        QStringLiteral("Order"), QStringLiteral("Events")});
    m_Table->horizontalHeader()->setStretchLastSection(true);
    m_Copy->setObjectName(QStringLiteral("cutSetsCopy"));
    m_Copy->setAccessibleName(QStringLiteral("Copy the cut sets as CSV"));
    m_Save->setObjectName(QStringLiteral("cutSetsSave"));
    m_Save->setAccessibleName(QStringLiteral("Save the cut sets as CSV"));
    for (QPushButton* button : {m_Copy, m_Save})
        button->setAutoDefault(false);

    auto* filterLabel = new QLabel(QStringLiteral("Cut sets &with event:"), this);
    filterLabel->setBuddy(m_Filter);
    auto* listedLabel = new QLabel(QStringLiteral("&List the most probable:"), this);
    listedLabel->setBuddy(m_Listed);
    auto* tools = new QHBoxLayout;
    tools->addWidget(filterLabel);
    tools->addWidget(m_Filter);
    tools->addSpacing(16);
    tools->addWidget(listedLabel);
    tools->addWidget(m_Listed);
    tools->addStretch(1);
    tools->addWidget(m_Copy);
    tools->addWidget(m_Save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_Status);
    layout->addWidget(m_Figures);
    layout->addLayout(tools);
    layout->addWidget(m_Note);
    layout->addWidget(m_Table, 1);

    connect(m_Filter, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                // Index 0 is "All events" and clears m_Event; any other index keeps the event's
                // name for Fill to look up again.
                m_Event = index > 0 ? m_Filter->currentText() : QString();
                ApplyFilter();
            });
    // The runner clamps the value and ignores an unchanged one; a new value restarts the run, and
    // its Started signal refills this view.
    connect(m_Listed, &QSpinBox::valueChanged, &m_Runner, &CFaultTreeRunner::SetListed);
    connect(m_Copy, &QPushButton::clicked, this, [this] { CTableCsv::Copy(*m_Table); });
    connect(m_Save, &QPushButton::clicked, this,
            [this]
            { CTableCsv::SaveAs(this, *m_Table, QStringLiteral("cut-sets-") + m_Runner.Tree()); });
    connect(&m_Runner, &CFaultTreeRunner::Started, this, &CCutSetsView::Fill);
    connect(&m_Runner, &CFaultTreeRunner::Finished, this, &CCutSetsView::Fill);
    connect(&m_Runner, &CFaultTreeRunner::Cleared, this, &CCutSetsView::Fill);
    // One Fill brings the view in line with a runner that may already hold a result or be running.
    Fill();
}

QString CCutSetsView::OnContextHelp()
{
    return HelpTopics::FaultTrees;
}

void CCutSetsView::SetFilter(const QString& event)
{
    // An empty name selects "All events", and so does a name not in the box, because findText
    // gives -1 and the max turns it into 0. A changed index emits currentIndexChanged, which
    // updates m_Event and the rows.
    const int at = event.isEmpty()
                       ? 0
                       : m_Filter->findText(event, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    m_Filter->setCurrentIndex(std::max(at, 0));
}

void CCutSetsView::Fill()
{
    const CFaultTreeRun* run = m_Runner.Last();
    // Only a finished result counts; a running, cancelled or failed run leaves the tab empty apart
    // from the status line.
    const bool done = run && run->Result.Done();
    {
        // Without the blocker, clear and addItem would fire the index handler and overwrite
        // m_Event with an empty name while the box is rebuilt.
        const QSignalBlocker quiet(m_Filter);
        m_Filter->clear();
        m_Filter->addItem(QStringLiteral("All events"), -1);
        if (done)
        {
            // Only events in the importance list are offered. The pairs sort by name, with the
            // index breaking ties, and each item's data is the index that ApplyFilter compares.
            QList<std::pair<QString, int>> events;
            for (const CEventImportance& e : run->Result.Importance)
                events.append({run->Model.BasicEvents[size_t(e.Event)].Name, e.Event});
            std::sort(events.begin(), events.end());
            for (const auto& [name, index] : events)
                m_Filter->addItem(name, index);
        }
        // The event chosen stays chosen while the tree is worked out again.
        const int at =
            m_Event.isEmpty()
                ? -1
                : m_Filter->findText(m_Event, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // If the new run lacks the event, the box shows "All events", but m_Event keeps the name
        // while signals are blocked, so a later run that holds it selects it again.
        m_Filter->setCurrentIndex(std::max(at, 0));
    }
    {
        const QSignalBlocker quiet(m_Listed);
        // Blocked so matching the runner's count does not send the value back through SetListed.
        m_Listed->setValue(m_Runner.Listed());
    }
    // Rows go before the early return, so no sets from an earlier run stay in view.
    m_Table->setRowCount(0);
    m_Figures->clear();
    m_Filter->setEnabled(done);
    m_Copy->setEnabled(done);
    m_Save->setEnabled(done);
    if (!done)
    {
        m_Figures->setVisible(false);
        m_Note->clear();
        m_Note->setVisible(false);
        return;
    }
    const CFaultTreeResult& r = run->Result;
    m_Figures->setVisible(true);
    m_Figures->setText(QStringLiteral("Fault tree %1\n"
                                      "Top event probability (exact): %2\n"
                                      "Rare-event approximation: %3      Min-cut upper bound: %4\n"
                                      "Minimal cut sets: %5      Largest order: %6")
                           .arg(run->Tree, FormatScientific(r.Probability),
                                FormatScientific(r.RareEvent), FormatScientific(r.Mcub))
                           .arg(r.CutSetCount)
                           .arg(r.MaxOrder));
    // Rank is the position in r.CutSets plus one, and r.CutSets may hold fewer sets than
    // CutSetCount counts.
    m_Table->setRowCount(int(r.CutSets.size()));
    for (int row = 0; row < int(r.CutSets.size()); ++row)
    {
        const CCutSet& set = r.CutSets[size_t(row)];
        QList<QVariant> events;
        for (const int e : set.Events)
            events.append(e);
        m_Table->setItem(row, RankColumn, Cell(QString::number(row + 1), true));
        m_Table->setItem(row, ProbabilityColumn, Cell(FormatScientific(set.Probability), true));
        m_Table->setItem(row, OrderColumn, Cell(QString::number(set.Events.size()), true));
        // The empty set: the top occurs whatever the events do.
        QTableWidgetItem* names =
            Cell(set.Events.empty() ? QStringLiteral("(none: the top event always occurs)")
                                    : run->EventNames(set),
                 false);
        names->setData(EventsRole, events);
        m_Table->setItem(row, EventsColumn, names);
    }
    m_Table->resizeColumnsToContents();
    ApplyFilter();
}

void CCutSetsView::ApplyFilter()
{
    const CFaultTreeRun* run = m_Runner.Last();
    if (!run || !run->Result.Done())
        return;
    // "All events" carries -1 as its data, so event < 0 shows every row.
    const int event = m_Filter->currentData().toInt();
    int shown = 0;
    for (int row = 0; row < m_Table->rowCount(); ++row)
    {
        const QList<QVariant> events = m_Table->item(row, EventsColumn)->data(EventsRole).toList();
        // Matching compares QVariant ints: a row stored as {3, 7} is shown when the box's data is
        // 7.
        const bool show = event < 0 || events.contains(QVariant(event));
        m_Table->setRowHidden(row, !show);
        shown += show ? 1 : 0;
    }
    const CFaultTreeResult& r = run->Result;
    // Counts every listed row, hidden or not; for example, with 100 of 2500 sets listed and 12
    // holding the event, the note says 100 of 2500 are listed and that 12 of them hold it.
    const int listed = m_Table->rowCount();
    QString note;
    if (r.CutSetCount == 0)
        note = QStringLiteral("The top event cannot occur: it has no minimal cut sets.");
    else if (uint64_t(listed) < r.CutSetCount)
        note = QStringLiteral("The %1 most probable of %2 minimal cut sets are listed; list more "
                              "with the box above.")
                   .arg(listed)
                   .arg(r.CutSetCount);
    else
        note = QStringLiteral("All %1 minimal cut sets are listed.").arg(listed);
    if (event >= 0)
        note += QStringLiteral(" %1 of them hold %2.").arg(shown).arg(m_Filter->currentText());
    m_Note->setText(note);
    m_Note->setVisible(true);
}
