#include "shell/QuillonToolSetApp.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"
#include "model_store/StoreWatch.h"
#include "shell/LeftView.h"
#include "shell/MainFrame.h"
#include "shell/SystemListDlg.h"

#include <QApplication>
#include <QTimer>

CQuillonToolSetApp::CQuillonToolSetApp() = default;
CQuillonToolSetApp::~CQuillonToolSetApp() = default;

bool CQuillonToolSetApp::InitDatabases()
{
    if (OpenDatabases())
        return true;
    CPrompter::Message(InitFailedText, CPrompter::Icon::Warning);
    return false;
}

void CQuillonToolSetApp::ShowStoredModels()
{
    if (m_pOpenSystemList)
        m_pOpenSystemList->Refill();
    if (m_RefreshQueued)
        return;
    m_RefreshQueued = true;
    RefreshWhenNoFormIsOpen();
}

void CQuillonToolSetApp::RefreshWhenNoFormIsOpen()
{
    // A form open on the tree's items (or its question) would lose them: wait for it.
    constexpr int RetryMs = 250;
    QObject* context = m_pMainFrame ? static_cast<QObject*>(m_pMainFrame) : qApp;
    if (m_Editing || QApplication::activeModalWidget())
    {
        QTimer::singleShot(RetryMs, context, [this] { RefreshWhenNoFormIsOpen(); });
        return;
    }
    m_RefreshQueued = false;
    if (m_pSystemTree && m_OpenSystemId != 0)
        m_pSystemTree->RebuildTree();
}

void CQuillonToolSetApp::LookForOtherProgramsChanges()
{
    if (!m_pModelStore || !m_pModelStore->IsOpen())
        return;
    const qint64 changes = m_pModelStore->FileChangeCount();
    const bool changed = m_FileChanges >= 0 && changes != m_FileChanges;
    m_FileChanges = changes;
    if (!changed)
        return;
    ShowStoredModels();
    CPrompter::Status(QStringLiteral("Another program changed the models in the data folder; the "
                                     "system tree shows them now......."));
}

void CQuillonToolSetApp::WatchStore()
{
    m_Watch.reset();
    m_FileChanges = m_pModelStore ? m_pModelStore->FileChangeCount() : -1;
    auto watch = std::make_unique<CStoreWatch>();
    if (!watch->Start(CDataPaths::DatabaseServer()))
        return;
    QObject::connect(watch.get(), &CStoreWatch::Changed, watch.get(),
                     [this](qint64 session, const QString& systems)
                     { OnOtherClientsChange(session, systems); });
    m_Watch = std::move(watch);
}

void CQuillonToolSetApp::OnOtherClientsChange(qint64 session, const QString& systems)
{
    if (!m_pModelStore || session == m_pModelStore->SessionId())
        return; // this window's own change
    ShowStoredModels();
    CPrompter::Status(
        systems.isEmpty()
            ? QStringLiteral("Another analyst changed the models on the server.......")
            : QStringLiteral("Another analyst changed %1 on the server; the system "
                             "tree shows it now.......")
                  .arg(systems));
}
