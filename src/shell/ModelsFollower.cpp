#include "shell/ModelsFollower.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "model_edit/ModelUndo.h"
#include "model_store/ModelDatabase.h"
#include "model_store/StoreWatch.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/SystemListDlg.h"

#include <QApplication>
#include <QTimer>

CModelsFollower::CModelsFollower(CQuillonToolSetApp& app, QObject* parent)
    : QObject(parent), m_App(app)
{
    m_App.m_pModelsFollower = this;
    m_App.m_ShowStoredModels = [this] { ShowStoredModels(); };
    // What another program changed is told by the model events as a whole (the tree follows
    // this window's own edits item by item); the open system list follows every change.
    CModelEvents& events = m_App.Undo().Events();
    connect(&events, &CModelEvents::Reloaded, this, [this] { ShowStoredModels(); });
    connect(&events, &CModelEvents::Settled, this,
            [this]
            {
                if (m_App.m_pOpenSystemList)
                    m_App.m_pOpenSystemList->Refill();
            });
    // Back from another program: a data folder's file may have been changed meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state)
            {
                if (state == Qt::ApplicationActive)
                    LookForOtherProgramsChanges();
            });
}

CModelsFollower::~CModelsFollower()
{
    if (m_App.m_pModelsFollower == this)
    {
        m_App.m_pModelsFollower = nullptr;
        m_App.m_ShowStoredModels = nullptr;
    }
}

void CModelsFollower::ShowStoredModels()
{
    if (m_App.m_pOpenSystemList)
        m_App.m_pOpenSystemList->Refill();
    if (m_RefreshQueued)
        return;
    m_RefreshQueued = true;
    RefreshWhenNoFormIsOpen();
}

void CModelsFollower::RefreshWhenNoFormIsOpen()
{
    // A form open on the tree's items (or its question) would lose them: wait for it.
    constexpr int RetryMs = 250;
    if (m_App.m_Editing || QApplication::activeModalWidget())
    {
        QTimer::singleShot(RetryMs, this, [this] { RefreshWhenNoFormIsOpen(); });
        return;
    }
    m_RefreshQueued = false;
    CLeftView* tree = m_App.m_pSystemTree;
    if (!tree || m_App.m_Session.OpenSystemId() == 0)
        return;
    // The item the analyst was on stays selected when it is still there.
    tree->FollowStore();
}

void CModelsFollower::LookForOtherProgramsChanges()
{
    if (!m_App.m_pModelStore || !m_App.m_pModelStore->IsOpen())
        return;
    CModelDatabase& store = *m_App.m_pModelStore;
    const qint64 changes = store.FileChangeCount();
    const bool changed = m_FileChanges >= 0 && changes != m_FileChanges;
    m_FileChanges = changes;
    // Whether this window wrote since the versions were last read: then a difference may be
    // its own.
    const bool ownWrites = m_OwnChanges < 0 || store.OwnChangeCount() != m_OwnChanges;
    if (!changed)
    {
        if (ownWrites)
            LookAtTopSystems();
        return;
    }
    const CTopSystemsSeen before = m_Seen;
    LookAtTopSystems();
    const QString systems = ownWrites ? QString() : m_Seen.ChangedSince(before);
    m_App.Undo().Events().AnnounceReload();
    CPrompter::Status(
        systems.isEmpty()
            ? QStringLiteral("Another program changed the models in the data folder; the system "
                             "tree shows them now.......")
            : QStringLiteral("Another program changed %1 in the data folder; the system tree "
                             "shows it now.......")
                  .arg(systems));
}

void CModelsFollower::LookAtTopSystems()
{
    CModelDatabase& store = *m_App.m_pModelStore;
    m_OwnChanges = m_Seen.Read(store) ? store.OwnChangeCount() : -1;
}

void CModelsFollower::WatchStore()
{
    m_Watch.reset();
    m_FileChanges = m_App.m_pModelStore ? m_App.m_pModelStore->FileChangeCount() : -1;
    m_OwnChanges = -1;
    if (m_FileChanges > 0)
        LookAtTopSystems(); // a file (a server's count is 0)
    auto watch = std::make_unique<CStoreWatch>();
    if (!watch->Start(CDataPaths::DatabaseServer()))
        return;
    QObject::connect(watch.get(), &CStoreWatch::Changed, watch.get(),
                     [this](qint64 session, const QString& systems)
                     { OnOtherClientsChange(session, systems); });
    // Changes made while the server was away were told to no one: read the models again.
    QObject::connect(watch.get(), &CStoreWatch::Reconnected, watch.get(),
                     [this]
                     {
                         m_App.Undo().Events().AnnounceReload();
                         CPrompter::Status(QStringLiteral(
                             "Connected to the server again; the system tree shows the models as "
                             "they are now......."));
                     });
    m_Watch = std::move(watch);
}

void CModelsFollower::OnOtherClientsChange(qint64 session, const QString& systems)
{
    if (!m_App.m_pModelStore || session == m_App.m_pModelStore->SessionId())
        return; // this window's own change
    m_App.Undo().Events().AnnounceReload();
    CPrompter::Status(
        systems.isEmpty()
            ? QStringLiteral("Another analyst changed the models on the server.......")
            : QStringLiteral("Another analyst changed %1 on the server; the system "
                             "tree shows it now.......")
                  .arg(systems));
}
