/*
 * Runs one Recover list whose texts, columns and store calls all come from its CRecoverListKind.
 * The constructor lays out the list over a row of four buttons and sizes the window to fit the
 * columns, and Start shows the opening status and fills the list. Recover and Delete take the id
 * from the selected row and ask for confirmation. They then call the kind's CModelRecovery member,
 * read the list again and bring the other views in step. The dialog ends by itself once its list
 * is empty, and however it ends it returns Accepted if anything was recovered.
 */
#include "shell/RecoverListDlg.h"

#include "common/Prompter.h"
#include "common/ui/HeadingWidth.h"
#include "event_tree_views/ui/DrawEventTreeView.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "model_edit/ModelRecovery.h"
#include "risk_analysis/ui/ResultTabView.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{
const QString SelectMessage = QStringLiteral("Please select a record from the list");
} // namespace

// m_Kind refers to an entry in the static table of CRecoverListKind::Of, so it outlives the
// dialog. The list and buttons built below already read it, which works because m_Kind is declared
// before them.
CRecoverListDlg::CRecoverListDlg(CQuillonToolSetApp& app, CRecoverListKind::Kind kind,
                                 QWidget* parent, Caller caller)
    : CHistoryDialog(CRecoverListKind::Of(kind).objectName, CRecoverListKind::Of(kind).caption,
                     parent),
      m_App(app), m_Kind(CRecoverListKind::Of(kind)), m_Caller(caller),
      m_List(new CHistoryListTable(QStringLiteral("recoverList"), m_Kind.columns, this,
                                   ReportListStyle::Background)),
      m_Recover(AddButton(CImageButton::RecoverBitmap, tr("&Recover"),
                          QStringLiteral("recoverButton"), m_Kind.recoverTip,
                          QStringLiteral("Brings the selected item back, with every item above "
                                         "it that is deleted too."))),
      m_Delete(AddButton(CImageButton::DeleteBitmap, tr("&Delete"), QStringLiteral("deleteButton"),
                         QStringLiteral("Deletes the Selected Item Permanently From the Database"),
                         QStringLiteral("Removes the selected item and what belongs to it from "
                                        "the database for good, after you confirm."))),
      m_Close(AddButton(CImageButton::CancelBitmap, tr("C&lose"), QStringLiteral("closeButton"),
                        QStringLiteral("Closes the Window"), QStringLiteral("Closes the window."))),
      m_Help(AddButton(CImageButton::HelpBitmap, tr("&Help"), QStringLiteral("helpButton"),
                       m_Kind.helpTip, QStringLiteral("Shows the help page of this window.")))
{
    m_List->setToolTip(m_Kind.listTip);
    m_List->setAccessibleName(m_Kind.listName);
    m_List->setWhatsThis(m_Kind.listHelp);
    m_Recover->setDefault(true);
    connect(m_Recover, &QPushButton::clicked, this, &CRecoverListDlg::OnRecover);
    connect(m_Delete, &QPushButton::clicked, this, &CRecoverListDlg::OnDelete);
    // Close goes through the overridden reject, which sets the closing status and ends with
    // Accepted if anything was recovered.
    connect(m_Close, &QPushButton::clicked, this, &CRecoverListDlg::reject);
    connect(m_Help, &QPushButton::clicked, this, &CRecoverListDlg::OnHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_Recover);
    buttons->addWidget(m_Delete);
    buttons->addStretch(1);
    buttons->addWidget(m_Close);
    buttons->addWidget(m_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_List, 1);
    layout->addLayout(buttons);
    setTabOrder(m_List, m_Recover);
    setTabOrder(m_Recover, m_Delete);
    setTabOrder(m_Delete, m_Close);
    setTabOrder(m_Close, m_Help);
    // No heading cut short: a column is at least as wide as its heading needs.
    for (int c = 0; c < m_List->columnCount(); ++c)
        if (!m_List->isColumnHidden(c))
            m_List->setColumnWidth(c, AtLeastHeading(m_List, c, m_List->columnWidth(c)));
    // The window is wide enough to show every visible column without horizontal scrolling: the
    // columns, both frame edges, the vertical scroll bar and the layout margins, but never less
    // than the size hint. With columns of 600, a frame of 1, a bar of 17 and margins of 9, that
    // gives 600 + 2 + 17 + 18 = 637. The height starts at 320.
    const QMargins margins = layout->contentsMargins();
    const int listWidth = m_List->ColumnsWidth() + 2 * m_List->frameWidth() +
                          m_List->verticalScrollBar()->sizeHint().width();
    resize(qMax(listWidth + margins.left() + margins.right(), sizeHint().width()), 320);
}

void CRecoverListDlg::Start()
{
    CPrompter::Status(m_Kind.opening);
    Fill();
    m_List->setFocus();
}

bool CRecoverListDlg::Fill()
{
    QList<QStringList> rows;
    CModelRecovery recovery(*m_App.m_pModelStore);
    // Every read function returns false before adding any row, so a failed read leaves the list
    // empty. Only a kind with a read-failure text also shows a message.
    const bool read = m_Kind.read(recovery, m_App, rows);
    m_List->Fill(rows);
    if (!read && !m_Kind.readFailure.isEmpty())
        CPrompter::Message(m_Kind.readFailure);
    return read;
}

int CRecoverListDlg::SelectedId(const QString& status)
{
    // No selection (a negative row) gives id 0, which both callers take as nothing to do. The id's
    // column comes from the kind: 0, 1, 0 or 2.
    const int row = SelectedRowOrWarn(*m_List, m_List->rowCount(), SelectMessage, status);
    return row < 0 ? 0 : m_List->Text(row, m_Kind.idColumn).toInt();
}

void CRecoverListDlg::OnRecover()
{
    const int id = SelectedId(m_Kind.selectForRecoverStatus);
    if (id == 0 || !ConfirmDelete(m_Kind.recoverQuestion, m_Kind.recoverCancelled))
        return;
    CModelRecovery recovery(*m_App.m_pModelStore);
    if (!(recovery.*m_Kind.recover)(id))
        return; // the store has said why; the row stays
    // This is set before the refill so that the dialog ends Accepted even if the list can no
    // longer be read.
    m_Recovered = true;
    // Read again rather than drop one row: the items above it that came back with it may be
    // listed too, and must not be offered for deleting for good while they are live.
    Fill();
    AfterRecover();
    CPrompter::Status(m_Kind.recovered);
    CloseWhenEmpty();
}

void CRecoverListDlg::AfterRecover()
{
    if (m_Kind.afterRecover == CRecoverListKind::AfterRecover::ReopenSystem)
    {
        // Shown from OpenSystem, the tree opens the system itself once the dialog has ended.
        if (m_Caller == Caller::Menu && m_App.m_pSystemTree)
            m_App.m_pSystemTree->OpenSystem(m_App.m_Session.OpenSystemId(),
                                            m_App.m_Session.OpenSystemName());
        return;
    }
    // Only the event kind gets here. It marks the results not valid and clears them, then rebuilds
    // the editor and diagram, but only while a hazard is current (its id is not 0).
    m_App.m_Session.SetResultsValid(false);
    if (m_App.m_pResultTabs)
        m_App.m_pResultTabs->ClearResults();
    if (m_App.m_Session.CurrentHazardId() == 0)
        return;
    if (m_App.m_pEditorView)
        m_App.m_pEditorView->RebuildEditor();
    if (m_App.m_pDiagramView)
        m_App.m_pDiagramView->BuildDiagram();
}

void CRecoverListDlg::OnDelete()
{
    const int id = SelectedId(m_Kind.selectForDeleteStatus);
    if (id == 0 || !ConfirmDelete(m_Kind.deleteQuestion, m_Kind.deleteCancelled))
        return;
    // Only the hazard kind shows its deleted status before the delete call, so that status stays
    // up even when the delete fails. The other kinds show it only after success.
    if (m_Kind.deletedShownFirst)
        CPrompter::Status(m_Kind.deleted);
    CModelRecovery recovery(*m_App.m_pModelStore);
    if (!(recovery.*m_Kind.deleteForGood)(id))
        return;
    if (!m_Kind.deletedShownFirst)
        CPrompter::Status(m_Kind.deleted);
    Fill();
    AfterDeleteForGood();
    CloseWhenEmpty();
}

void CRecoverListDlg::AfterDeleteForGood()
{
    CLeftView* tree = m_App.m_pSystemTree;
    if (m_Kind.kind != CRecoverListKind::System || m_List->rowCount() > 0 || !tree ||
        tree->topLevelItemCount() > 0)
        return;
    // Nothing of the system is left anywhere. Add New System stays: the window would otherwise
    // offer nothing but Open System until the tree was clicked.
    m_App.m_Session.SetSystemOpen(false);
    CPrompter::Status(QString());
}

void CRecoverListDlg::CloseWhenEmpty()
{
    if (m_List->rowCount() == 0)
        done(m_Recovered ? Accepted : Rejected);
}

void CRecoverListDlg::OnHelp()
{
    // section with start 1 and no end keeps everything after the first "::/". A topic like
    // x.chm::/y.htm passes y.htm, and a topic without the separator gives an empty page name.
    OpenHelp(m_Kind.helpTopic.section(QStringLiteral("::/"), 1), m_Kind.helpShown);
}

void CRecoverListDlg::reject()
{
    CPrompter::Status(m_Kind.closing);
    done(m_Recovered ? Accepted : Rejected);
}
