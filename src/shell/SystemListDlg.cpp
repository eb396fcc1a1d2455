/*
 * A dialog listing one row per system name, read from the store's first system of each name; Open
 * hands the chosen row's id and name to the caller through accept(). The constructor builds the
 * table, hides the zero-width columns, fills it, and registers itself in the application's
 * m_pOpenSystemList. This lets outside code call Refill, and the destructor clears that pointer
 * only while it still points here. Double-click and Open share OnOpen, and Cancel, Esc and closing
 * share reject.
 */
#include "shell/SystemListDlg.h"

#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/NumberText.h"
#include "common/Prompter.h"
#include "common/ui/ControlHelp.h"
#include "common/ui/HeadingWidth.h"
#include "model_store/ModelDatabase.h"
#include "shell/QuillonToolSetApp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CSystemListDlg::CSystemListDlg(CQuillonToolSetApp& app, QWidget* parent)
    : QDialog(parent), m_App(app), m_List(new QTableWidget(this)),
      m_Open(new QPushButton(QStringLiteral("&Open"), this)),
      m_Cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_Help(new QPushButton(QStringLiteral("&Help"), this))
{
    setObjectName(QStringLiteral("systemListDlg"));
    setWindowTitle(QStringLiteral("Toravin Model Vozezur - SystemList"));
    CPrompter::Status(QStringLiteral("Displaying Exisiting System Details........."));

    m_List->setObjectName(QStringLiteral("systemList"));
    m_Open->setObjectName(QStringLiteral("openButton"));
    m_Cancel->setObjectName(QStringLiteral("cancelButton"));
    m_Help->setObjectName(QStringLiteral("helpButton"));
    m_Open->setToolTip(QStringLiteral("Opens Existing System Details "));
    m_List->setToolTip(QStringLiteral("List of Existing System Details "));
    m_Cancel->setToolTip(QStringLiteral("Closes the Window"));
    m_Help->setToolTip(QStringLiteral("Displays System List Dialog Help Information"));
    m_Open->setDefault(true);
    // Pop-up help of each control, shown by F1 on it.
    m_Open->setWhatsThis(QStringLiteral("Opens the selected system in the system tree."));
    m_List->setWhatsThis(QStringLiteral("The existing systems, one row per system name. Select "
                                        "one row and press Open, or double-click it."));
    m_Cancel->setWhatsThis(QStringLiteral("Closes the window without opening a system."));
    m_Help->setWhatsThis(QStringLiteral("Shows the help page of this window."));

    // Cells are read-only and selection works by whole rows; several rows can be selected, but
    // OnOpen accepts exactly one.
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List->setShowGrid(true);
    m_List->setWordWrap(false);
    m_List->verticalHeader()->hide();
    m_List->horizontalHeader()->setSectionsMovable(true);
    m_List->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_List->horizontalHeader()->setHighlightSections(false);
    QPalette pal = m_List->palette();
    pal.setColor(QPalette::Text, Qt::black);
    m_List->setPalette(pal);

    // A width of 0 hides a column, while others are sized through AtLeastHeading. The order must
    // match the texts in Fill and the enum: IdColumn 0 is hidden yet still read by OnOpen, and
    // NameColumn 2 is shown.
    const struct
    {
        const char* title;
        int width;
    } columns[ColumnCount] = {{"System ID", 0},     {"Title", 0},
                              {"Name", 100},        {"Analyst", 100},
                              {"Approved By", 100}, {"ASPL (Base Case Risk)", 150},
                              {"Units", 0},         {"Function Description", 100},
                              {"Notes", 100},       {"RefDoc", 100},
                              {"ParentID", 0},      {"Type", 0},
                              {"Version", 0}};
    m_List->setColumnCount(ColumnCount);
    for (int i = 0; i < ColumnCount; ++i)
    {
        m_List->setHorizontalHeaderItem(i,
                                        new QTableWidgetItem(QString::fromUtf8(columns[i].title)));
        if (columns[i].width == 0)
            m_List->setColumnHidden(i, true);
        else
            m_List->setColumnWidth(i, AtLeastHeading(m_List, i, columns[i].width));
    }
    // A double-click goes through the same one-row check as the Open button.
    connect(m_List, &QTableWidget::cellDoubleClicked, this, &CSystemListDlg::OnOpen);
    connect(m_Open, &QPushButton::clicked, this, &CSystemListDlg::OnOpen);
    connect(m_Cancel, &QPushButton::clicked, this, &CSystemListDlg::OnCancel);
    connect(m_Help, &QPushButton::clicked, this, &CSystemListDlg::OnHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_Open);
    buttons->addWidget(m_Cancel);
    buttons->addWidget(m_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    resize(820, 360);
    // The list is filled before the dialog registers itself, so Refill is never called on an empty
    // table.
    Fill();
    m_App.m_pOpenSystemList = this;
}

CSystemListDlg::~CSystemListDlg()
{
    if (m_App.m_pOpenSystemList == this)
        m_App.m_pOpenSystemList = nullptr;
}

// The name is remembered only when exactly one row is selected. After the refill, each row with
// that name is selected again; with no single selection, nothing is reselected.
void CSystemListDlg::Refill()
{
    const QModelIndexList rows = m_List->selectionModel()->selectedRows();
    const QString selected =
        rows.size() == 1 ? m_List->item(rows.first().row(), NameColumn)->text() : QString();
    m_List->clearSelection();
    Fill();
    for (int row = 0; row < m_List->rowCount(); ++row)
        if (!selected.isEmpty() && m_List->item(row, NameColumn)->text() == selected)
            m_List->selectRow(row);
}

// On a failed read, a message is shown and the rows already in the table stay as they were.
void CSystemListDlg::Fill()
{
    CSystemList systems;
    if (!m_App.m_pModelStore || !m_App.m_pModelStore->GetFirstSystemOfEachName(systems, 0))
    {
        CPrompter::Message(QStringLiteral("Unable to retrieve the System details"));
        return;
    }
    // setRowCount trims or extends the table, and setItem replaces every cell, so no text from an
    // earlier fill survives.
    m_List->setRowCount(int(systems.size()));
    int row = 0;
    for (const CSystem& s : systems)
    {
        // The units text joins the two unit fields with a slash, so "a" and "b" give "a/b". The
        // ASPL column shows the formatted Sys_TIR, a space, then that text.
        const QString units = s.Sys_FatalityUnits + QStringLiteral("/") + s.Sys_Units;
        const QString texts[ColumnCount] = {QString::number(s.Sys_ID),
                                            s.Sys_Title,
                                            s.Sys_Name,
                                            s.Sys_Analyst,
                                            s.Sys_Approvedby,
                                            FormatScientific(s.Sys_TIR) + QStringLiteral(" ") +
                                                units,
                                            units,
                                            s.Sys_FunctionDesc,
                                            s.Sys_Notes,
                                            s.Sys_RefDoc,
                                            QString::number(s.Parent_ID),
                                            QString::number(s.Type),
                                            QString::number(s.Version)};
        for (int col = 0; col < ColumnCount; ++col)
            m_List->setItem(row, col, new QTableWidgetItem(texts[col]));
        ++row;
    }
}

void CSystemListDlg::keyPressEvent(QKeyEvent* event)
{
    // F1 shows the focused control's pop-up help when CControlHelp::Show reports it handled the
    // key; any other key, or an unhandled F1, gets the default handling.
    if (event->key() == Qt::Key_F1 && CControlHelp::Show(focusWidget()))
        return;
    QDialog::keyPressEvent(event);
}

void CSystemListDlg::OnOpen()
{
    const QModelIndexList rows = m_List->selectionModel()->selectedRows();
    // With zero or several rows selected, the dialog stays open and shows a warning plus a status
    // text.
    if (rows.size() != 1)
    {
        CPrompter::Message(QStringLiteral("Please select a record from the list"),
                           CPrompter::Icon::Warning);
        CPrompter::Status(QStringLiteral("Please select a record from the list......"));
        return;
    }
    const int row = rows.first().row();
    // The id is parsed from the hidden column's text; a non-numeric text would give 0.
    m_SelectedId = m_List->item(row, IdColumn)->text().toInt();
    m_SelectedName = m_List->item(row, NameColumn)->text();
    accept();
    CPrompter::Status(QStringLiteral("Displaying Existing System Details........."));
}

void CSystemListDlg::OnCancel()
{
    reject();
}

// Sets the closing status before the base class ends the dialog with Rejected.
void CSystemListDlg::reject()
{
    CPrompter::Status(QStringLiteral("Close the System List Window............"));
    QDialog::reject();
}

void CSystemListDlg::OnHelp()
{
    CHelpLauncher::OpenTopic(HelpTopics::OpenSystem);
    CPrompter::Status(QStringLiteral("Display the System List Dialog help information........."));
}
