/*
 * Lays out a prompt, a single-selection list of the entries, and OK, Cancel and Help buttons, with
 * the list sized from the texts it shows. OK is enabled only while the list has a current row.
 * Accepting, through the button or by activating an entry, closes the dialog with Accepted, and
 * SelectedIndex reads the list's current row.
 */
#include "forms/ui/VersionPickDlg.h"

#include "common/HelpTopics.h"
#include "common/ui/HelpButton.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CVersionPickDlg::CVersionPickDlg(const QString& caption, const QString& prompt,
                                 const QStringList& entries, int selected, QWidget* parent)
    : QDialog(parent), m_List(new QListWidget(this)),
      m_Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("versionPickDlg"));
    setWindowTitle(caption);
    auto* label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setBuddy(m_List);
    m_List->setObjectName(QStringLiteral("versionList"));
    m_List->setAccessibleName(prompt);
    m_List->addItems(entries);
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    // A negative or out-of-range selected leaves no current row, so OK starts disabled.
    if (selected >= 0 && selected < m_List->count())
        m_List->setCurrentRow(selected);
    // Wide enough for the longest entry, high enough for a few without scrolling.
    int width = m_List->fontMetrics().horizontalAdvance(prompt);
    for (const QString& entry : entries)
        width = qMax(width, m_List->fontMetrics().horizontalAdvance(entry) + 40);
    m_List->setMinimumWidth(qMin(width, 640));
    const int rowHeight = qMax(m_List->sizeHintForRow(0), m_List->fontMetrics().height());
    // The list shows between 4 and 10 rows: 2 entries still get room for 4, while 30 entries get
    // room for 10 and scroll.
    const int rows = int(qBound(qsizetype(4), entries.size(), qsizetype(10)));
    m_List->setMinimumHeight(rowHeight * rows + 2 * m_List->frameWidth() + 4);
    m_Buttons->setObjectName(QStringLiteral("buttons"));
    m_Buttons->addButton(new CHelpButton(HelpTopics::CompareVersions, this),
                         QDialogButtonBox::HelpRole);
    m_Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    m_Buttons->button(QDialogButtonBox::Ok)->setEnabled(m_List->currentRow() >= 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_List, 1);
    layout->addWidget(m_Buttons);

    connect(m_Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating an entry, by Enter or a double click, accepts the dialog directly.
    connect(m_List, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(m_List, &QListWidget::currentRowChanged, this,
            [this](int row) { m_Buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
    m_List->setFocus();
}

int CVersionPickDlg::SelectedIndex() const
{
    return m_List->currentRow();
}
