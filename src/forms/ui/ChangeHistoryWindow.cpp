/*
 * Shows the change log of a system, or of one item, as a filterable table. Refresh reads the log
 * into m_Entries, adds one row per entry, rebuilds the person list and then filters. OnFilter
 * hides rows by person and day, and relies on table row i matching m_Entries[i].
 */
#include "forms/ui/ChangeHistoryWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>

#include <algorithm>

namespace
{
// The person list's first choice, meaning no person filter.
const QString Everyone = QStringLiteral("Everyone");

// Cells come in the same order as the nine column headings.
QStringList Cells(const CChangeHistory::Entry& e)
{
    return {e.at,       e.user,  QString::number(e.version), e.item, e.path, e.field, e.oldValue,
            e.newValue, e.reason};
}
} // namespace

CChangeHistoryWindow::CChangeHistoryWindow(CModelDatabase& store, const QString& system,
                                           std::optional<CItemRef> item, const QString& itemText,
                                           QWidget* parent)
    : CLogTableWindow(QStringLiteral("changeHistoryWindow"),
                      {tr("When (UTC)"), tr("Who"), tr("Version"), tr("Item"), tr("Path"),
                       tr("Field"), tr("Old"), tr("New"), tr("Reason")},
                      {QStringLiteral("at"), QStringLiteral("user"), QStringLiteral("version"),
                       QStringLiteral("item"), QStringLiteral("path"), QStringLiteral("field"),
                       QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("reason")},
                      parent),
      m_Store(store), m_System(system), m_Item(item), m_ItemText(itemText),
      m_Person(new QComboBox(this)), m_Since(new QDateEdit(this))
{
    setWindowTitle(m_Item ? tr("Change History - %1 / %2").arg(m_System, m_ItemText)
                          : tr("Change History - %1").arg(m_System));
    // Column 2 is Version, the one numeric column.
    SetFigureColumns({2});
    m_Person->setObjectName(QStringLiteral("personFilter"));
    m_Person->setToolTip(tr("Shows only the changes one person made"));
    m_Person->setMinimumContentsLength(12);
    m_Since->setObjectName(QStringLiteral("sinceFilter"));
    m_Since->setToolTip(tr("Shows only the changes made on or after a day (UTC)"));
    m_Since->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_Since->setCalendarPopup(true);
    // The earliest day stands for no limit.
    m_Since->setMinimumDate(QDate(2000, 1, 1));
    m_Since->setSpecialValueText(tr("Any day"));
    m_Since->setDate(m_Since->minimumDate());
    AddFilter(tr("&Person:"), m_Person);
    AddFilter(tr("&Since:"), m_Since);
    connect(m_Person, &QComboBox::currentTextChanged, this, &CChangeHistoryWindow::OnFilter);
    connect(m_Since, &QDateEdit::dateChanged, this, &CChangeHistoryWindow::OnFilter);
    // Called after the filter signals are connected, so the first read also applies the filters.
    Refresh();
}

bool CChangeHistoryWindow::Refresh()
{
    ClearRows();
    m_Entries.clear();
    CChangeHistory::Filter filter;
    filter.ref = m_Item;
    // A failed read may leave a partial list, so it is cleared again.
    if (!CChangeHistory::Read(m_Store, m_System, filter, m_Entries))
    {
        m_Entries.clear();
        SetSummary(tr("The change history could not be read."));
        return false;
    }
    // The log's own order (oldest first) keeps entries of one second in the order made.
    double order = 0;
    for (const CChangeHistory::Entry& e : m_Entries)
        AddRow(Cells(e), {{0, order++}, {2, double(e.version)}});
    Table()->resizeColumnsToContents();

    const QString person = m_Person->currentText();
    QStringList people;
    for (const CChangeHistory::Entry& e : m_Entries)
        people << e.user;
    people.removeDuplicates();
    std::sort(people.begin(), people.end());
    // Blocking keeps clearing and refilling the list from filtering at each step; OnFilter runs
    // once below.
    const QSignalBlocker quiet(m_Person);
    m_Person->clear();
    m_Person->addItem(Everyone);
    m_Person->addItems(people);
    // The chosen person survives a refresh if they still have entries; otherwise the filter goes
    // back to Everyone.
    m_Person->setCurrentText(people.contains(person) ? person : Everyone);
    OnFilter();
    return true;
}

void CChangeHistoryWindow::OnFilter()
{
    const QString person = m_Person->currentText();
    const bool anyDay = m_Since->date() == m_Since->minimumDate();
    const QString since = m_Since->date().toString(Qt::ISODate);
    ApplyFilter(
        [&](int row)
        {
            const CChangeHistory::Entry& e = m_Entries[row];
            // The day is compared as text, its ISO form against the stored at text.
            return (person == Everyone || e.user == person) && (anyDay || e.at >= since);
        });
    SetSummary(
        m_Entries.isEmpty()
            ? tr("No change is recorded.")
            : tr("%n change(s) recorded. Shown: %1.", "", int(m_Entries.size())).arg(ShownRows()));
}

QString CChangeHistoryWindow::SuggestedFileName() const
{
    // Slashes are dropped so the name cannot reach into a folder: a system "A/B" gives "Change
    // History - AB.csv".
    return (m_Item ? QStringLiteral("Change History - %1 - %2.csv").arg(m_System, m_ItemText)
                   : QStringLiteral("Change History - %1.csv").arg(m_System))
        .remove(u'/');
}
