/*
 * Shows one version comparison in a modeless window that deletes itself on close. The constructor
 * lays out the change tree and the fields table side by side, above the risk table and the verdict
 * line, then fills the tree and the risk table once. After that, the tree's current item drives
 * ShowFields, which refills the fields table from the row in m_Rows whose index is stored on the
 * item. The save buttons go through SaveAs, which asks for a path, to Save, which writes Contents
 * in the chosen format and reports the outcome through the prompter.
 */
#include "forms/ui/VersionDiffWindow.h"

#include "common/DataPaths.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/WholeFile.h"
#include "common/ui/HelpButton.h"
#include "common/ui/SaveFileDialog.h"
#include "model_edit/DiffRiskRows.h"
#include "model_edit/DiffWriter.h"
#include "model_edit/SystemVersions.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// The tree's data roles: the row's index in the rows built from the comparison.
constexpr int RowRole = Qt::UserRole;

// Column indices used by the item texts, the tooltips and the section resize modes; their order
// matches the header labels set in the constructor.
enum TreeColumn
{
    ItemColumn,
    ChangeColumn,
    DeltaColumn
};

// Builds a label for buddy and gives buddy an accessible name taken from the caption, with the
// mnemonic "&" removed and one trailing colon dropped, so "&Items of both versions:" becomes
// "Items of both versions".
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    QString name = text;
    name.remove(u'&');
    if (name.endsWith(u':'))
        name.chop(1);
    buddy->setAccessibleName(name);
    return label;
}

// A control under its caption.
QWidget* Pane(const QString& caption, QWidget* body, QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Caption(caption, body, pane));
    layout->addWidget(body);
    return pane;
}

// Two panes, the first given the larger share.
QSplitter* Split(Qt::Orientation orientation, QWidget* first, QWidget* second, QWidget* parent)
{
    auto* split = new QSplitter(orientation, parent);
    split->setChildrenCollapsible(false);
    split->addWidget(first);
    split->addWidget(second);
    // Factors 3 and 2 share any extra space 3:2 between the first and second pane as the splitter
    // grows.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

QTableWidget* NewTable(const QStringList& columns, const QString& name, QWidget* parent)
{
    // The table starts with no rows; each caller sets the row count before filling cells.
    auto* table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(columns);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false); // Tab leaves the table for the next control
    table->setWordWrap(false);
    // Long paths lose their start, never the item's own name at the end.
    table->setTextElideMode(Qt::ElideLeft);
    // Rows are one text line high plus 8 pixels, since word wrap is off.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Figures right-aligned, texts (the hazard, the verdict) left.
void SetCell(QTableWidget* table, int row, int column, const QString& text, bool bold, bool figure)
{
    auto* cell = new QTableWidgetItem(text);
    // The tooltip keeps the full text that eliding may cut.
    cell->setToolTip(text);
    if (bold)
    {
        QFont font = cell->font();
        font.setBold(true);
        cell->setFont(font);
    }
    if (figure)
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(row, column, cell);
}
} // namespace

QColor CVersionDiffWindow::StateColor(CDiffTreeRows::State state)
{
    // Dark enough to read on white: green, red and amber as traffic lights show them.
    switch (state)
    {
    case CDiffTreeRows::State::Added:
        return QColor(0x1a, 0x7f, 0x37);
    case CDiffTreeRows::State::Removed:
        return QColor(0xc0, 0x1c, 0x28);
    case CDiffTreeRows::State::Changed:
        return QColor(0xa8, 0x5d, 0x00);
    case CDiffTreeRows::State::Same:
        break;
    }
    return QColor();
}

CVersionDiffWindow::CVersionDiffWindow(const CVersionDiff& diff, QWidget* parent)
    : QDialog(parent), m_Diff(diff), m_Tree(new QTreeWidget(this)),
      m_Fields(NewTable({QStringLiteral("Field"), QStringLiteral("Old"), QStringLiteral("New")},
                        QStringLiteral("fieldsTable"), this)),
      m_Risk(NewTable(CDiffRiskRows::Columns() << QStringLiteral("Verdict"),
                      QStringLiteral("riskTable"), this)),
      m_Verdicts(new QLabel(this)),
      m_SaveText(new QPushButton(QStringLiteral("Save as &Text..."), this)),
      m_SaveJson(new QPushButton(QStringLiteral("Save as &JSON..."), this)),
      m_Close(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("versionDiffWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    // Both labels come from each side's name and version and are used in the title and the
    // heading.
    const QString from = CSystemVersions::Label(diff.From().name, diff.From().version);
    const QString to = CSystemVersions::Label(diff.To().name, diff.To().version);
    setWindowTitle(QStringLiteral("Compare %1 with %2").arg(from, to));

    // The heading counts diff.Changes(); when Equal() holds, it only says that the versions are
    // the same.
    auto* heading =
        new QLabel(diff.Equal() ? QStringLiteral("%1 and %2 are the same.").arg(from, to)
                                : QStringLiteral("Changes from %1 to %2: %3")
                                      .arg(from, to, QString::number(diff.Changes().size())),
                   this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    m_Tree->setObjectName(QStringLiteral("changesTree"));
    m_Tree->setHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Change"), QStringLiteral("ΔTCR")});
    m_Tree->setUniformRowHeights(true);
    // Last-section stretch is turned off so that the Item column, not ΔTCR, takes the spare width.
    m_Tree->header()->setStretchLastSection(false);
    // The items give way (elided, whole in their tips) so that ΔTCR stays in sight at any width.
    m_Tree->header()->setSectionResizeMode(ItemColumn, QHeaderView::Stretch);
    m_Tree->header()->setSectionResizeMode(ChangeColumn, QHeaderView::Interactive);
    m_Tree->header()->setSectionResizeMode(DeltaColumn, QHeaderView::ResizeToContents);
    m_Verdicts->setObjectName(QStringLiteral("verdicts"));
    m_Verdicts->setWordWrap(true);
    m_SaveText->setObjectName(QStringLiteral("saveTextButton"));
    m_SaveJson->setObjectName(QStringLiteral("saveJsonButton"));
    m_Close->setObjectName(QStringLiteral("closeButton"));
    m_Close->setDefault(true);

    QSplitter* top =
        Split(Qt::Horizontal, Pane(QStringLiteral("&Items of both versions:"), m_Tree, this),
              Pane(QStringLiteral("Changed &fields of the selected item:"), m_Fields, this), this);
    QWidget* riskPane = Pane(QStringLiteral("Total collective &risk per hazard:"), m_Risk, this);
    // The verdict line sits inside the risk pane, under the risk table.
    riskPane->layout()->addWidget(m_Verdicts);
    QSplitter* split = Split(Qt::Vertical, top, riskPane, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_SaveText);
    buttons->addWidget(m_SaveJson);
    buttons->addStretch(1);
    buttons->addWidget(new CHelpButton(HelpTopics::CompareVersions, this));
    buttons->addWidget(m_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // The tab order follows the reading order: tree, fields, risk, then the save and close
    // buttons.
    setTabOrder(m_Tree, m_Fields);
    setTabOrder(m_Fields, m_Risk);
    setTabOrder(m_Risk, m_SaveText);
    setTabOrder(m_SaveText, m_SaveJson);
    setTabOrder(m_SaveJson, m_Close);

    // The tree and risk table are filled before the currentItemChanged connection, so FillTree's
    // own setCurrentItem does not reach the slot; FillTree calls ShowFields itself.
    FillTree();
    FillRisk();
    connect(m_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ShowFields(current); });
    connect(m_SaveText, &QPushButton::clicked, this, [this] { SaveAs(Format::Text); });
    connect(m_SaveJson, &QPushButton::clicked, this, [this] { SaveAs(Format::Json); });
    connect(m_Close, &QPushButton::clicked, this, &QDialog::close);
    resize(960, 680);
    m_Tree->setFocus();
}

void CVersionDiffWindow::FillTree()
{
    // The rows are kept in m_Rows because each tree item stores only its row index, and ShowFields
    // looks the row up again.
    m_Rows = CDiffTreeRows::Build(m_Diff);
    const QList<CDiffTreeRows::Row>& rows = m_Rows;
    QList<QTreeWidgetItem*> parents; // the last item at each depth
    QTreeWidgetItem* firstChange = nullptr;
    for (int i = 0; i < rows.size(); ++i)
    {
        const CDiffTreeRows::Row& row = rows[i];
        // Rows come in depth-first order, and cutting parents down to row.depth leaves the last
        // item one level up as the parent. Example: after items at depths 0, 1 and 2, a row of
        // depth 1 cuts parents to one entry and hangs under the depth-0 item, while a row of depth
        // 0 empties parents and becomes a top-level item. A depth deeper than the list so far
        // hangs under the deepest item.
        parents.resize(qMin<qsizetype>(parents.size(), row.depth));
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(m_Tree) : new QTreeWidgetItem(parents.last());
        parents.append(item);
        item->setText(ItemColumn, row.label);
        item->setText(ChangeColumn, row.changeText);
        item->setText(DeltaColumn, row.sharedDelta ? row.deltaText + QStringLiteral(" (hazard)")
                                                   : row.deltaText);
        item->setTextAlignment(DeltaColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(ItemColumn, RowRole, i);
        item->setToolTip(ItemColumn, CModelChange::KindName(row.kind) + u' ' + row.label);
        item->setToolTip(ChangeColumn, row.changeText);
        // Unchanged rows keep the default colour and font; the first changed row met becomes the
        // current item.
        if (row.state != CDiffTreeRows::State::Same)
        {
            const QColor color = StateColor(row.state);
            QFont font = item->font(ItemColumn);
            // Only removed items are struck through, and only in the Item column.
            font.setStrikeOut(row.state == CDiffTreeRows::State::Removed);
            for (int column = ItemColumn; column <= DeltaColumn; ++column)
                item->setForeground(column, color);
            item->setFont(ItemColumn, font);
            if (!firstChange)
                firstChange = item;
        }
    }
    m_Tree->expandAll();
    // The Change column is sized to its texts but held to 200 pixels at most.
    m_Tree->resizeColumnToContents(ChangeColumn);
    m_Tree->setColumnWidth(ChangeColumn, qMin(m_Tree->columnWidth(ChangeColumn), 200));
    // When nothing changed, the current item is left as the tree has it; ShowFields empties the
    // table when that item is null.
    if (firstChange)
        m_Tree->setCurrentItem(firstChange);
    ShowFields(m_Tree->currentItem());
}

void CVersionDiffWindow::ShowFields(QTreeWidgetItem* item)
{
    // The table is cleared first, so a null item or an index outside m_Rows leaves it empty rather
    // than showing the previous item's fields.
    m_Fields->setRowCount(0);
    if (!item)
        return;
    const int index = item->data(ItemColumn, RowRole).toInt();
    if (index < 0 || index >= m_Rows.size())
        return;
    const QList<CModelChange::Field>& fields = m_Rows[index].fields;
    m_Fields->setRowCount(int(fields.size()));
    for (int r = 0; r < fields.size(); ++r)
    {
        m_Fields->setItem(r, 0, new QTableWidgetItem(fields[r].key));
        // Column 1 holds the old value and column 2 the new one, each with its full text as the
        // tooltip.
        for (int column = 1; column <= 2; ++column)
        {
            const QString& text = column == 1 ? fields[r].oldValue : fields[r].newValue;
            auto* cell = new QTableWidgetItem(text);
            cell->setToolTip(text);
            m_Fields->setItem(r, column, cell);
        }
    }
    m_Fields->resizeColumnsToContents();
}

void CVersionDiffWindow::FillRisk()
{
    const QList<CDiffRiskRows::Row> rows = CDiffRiskRows::Build(m_Diff, false);
    m_Risk->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
    {
        const CDiffRiskRows::Row& row = rows[r];
        // Every cell after the first is a figure, and the whole row is bold when it is a total or
        // its figures changed. The verdict goes in the extra column after the cells, bold and
        // amber only when it flipped.
        for (int column = 0; column < row.cells.size(); ++column)
            SetCell(m_Risk, r, column, row.cells[column], row.total || row.changed, column > 0);
        SetCell(m_Risk, r, int(row.cells.size()), row.verdict, row.verdictChanged, false);
        if (row.verdictChanged)
            m_Risk->item(r, int(row.cells.size()))
                ->setForeground(StateColor(CDiffTreeRows::State::Changed));
    }
    m_Risk->resizeColumnsToContents();
    // The figures stay in sight: a long hazard path gives way (elided, whole in its tip).
    m_Risk->setColumnWidth(0, qMin(m_Risk->columnWidth(0), 360));
    // An empty list from VerdictsChanged gives the "No verdict" line; otherwise its entries are
    // joined with commas.
    const QStringList flipped = m_Diff.VerdictsChanged();
    m_Verdicts->setText(flipped.isEmpty() ? QStringLiteral("No verdict against the ASPL changed.")
                                          : QStringLiteral("Verdicts against the ASPL changed: %1")
                                                .arg(flipped.join(QStringLiteral(", "))));
}

QByteArray CVersionDiffWindow::Contents(Format format) const
{
    // JSON comes from the writer as bytes; text is built from its lines, each encoded as UTF-8 and
    // ended with '\n', the last line included.
    if (format == Format::Json)
        return CDiffWriter::Json(m_Diff);
    QByteArray text;
    for (const QString& line : CDiffWriter::TextLines(m_Diff))
        text += line.toUtf8() + '\n';
    return text;
}

bool CVersionDiffWindow::Save(const QString& path, Format format)
{
    QString reason;
    // On failure the reason is shown with the path in native separators, and the window stays
    // open.
    if (!CWholeFile::Write(path, Contents(format), &reason))
    {
        CPrompter::Message(QStringLiteral("Unable to save the comparison as %1.\n%2")
                               .arg(QDir::toNativeSeparators(path), reason),
                           CPrompter::Icon::Warning);
        return false;
    }
    CPrompter::Status(
        QStringLiteral("Comparison saved as %1.........").arg(QDir::toNativeSeparators(path)));
    return true;
}

void CVersionDiffWindow::SaveAs(Format format)
{
    const bool json = format == Format::Json;
    // The default file name comes from both version numbers: versions 3 and 5 saved as text give
    // "changes v3 to v5.txt", placed under the data root.
    const QString name = QStringLiteral("changes v%1 to v%2.%3")
                             .arg(m_Diff.From().version)
                             .arg(m_Diff.To().version)
                             .arg(json ? QStringLiteral("json") : QStringLiteral("txt"));
    const QString path = CSaveFileDialog::Ask(
        this, json ? QStringLiteral("Save as JSON") : QStringLiteral("Save as Text"),
        QDir(CDataPaths::Root()).filePath(name),
        json ? QStringLiteral("JSON files (*.json)") : QStringLiteral("Text files (*.txt)"));
    // An empty path writes nothing.
    if (!path.isEmpty())
        Save(path, format);
}
