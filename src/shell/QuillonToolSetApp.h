#pragma once

#include "model_edit/ApplicationState.h"

#include <memory>

class CTabView;
class CResultTabView;
class CResultListView;
class CLeftView;
class CEventTreeView;
class CDrawEventTreeView;
class CHazardAccidentInfo;
class CMainFrame;
class CSystemListDlg;
class CStoreWatch;

// The program's shared state: both databases, the open system and the views through which the
// parts of the window reach each other. Each view fills its pointer when it is made; the window
// tree owns the views. main makes one; tests make their own.
class CQuillonToolSetApp : public CApplicationState
{
public:
    CQuillonToolSetApp();
    ~CQuillonToolSetApp() override;

    static inline const QString InitFailedText =
        QStringLiteral("Unable to initialize the database");

    // Opens both databases; on failure shows "Unable to initialize the database" and returns
    // false, and the program ends.
    bool InitDatabases();

    // Shows the models as stored now in the open system's tree: at once, or as soon as no form
    // is open (forms work on the tree's items). Several calls before then make one refresh.
    void ShowStoredModels();
    // On a data folder's file: when another program has committed a change to it since the
    // last look, shows the models as stored now and says so in the status bar. The window
    // calls it when it becomes active; on a server the change watch does this instead.
    void LookForOtherProgramsChanges();
    // Follows the store now open: on a server, listens for other clients' changes (each
    // refreshes the tree and names the systems in the status bar); on a file, takes the
    // file's change count to compare with. Called again after a new connection.
    void WatchStore();

    // True while the tree's Edit command runs; the subsystem and function forms read it.
    bool m_Editing = false;

    CMainFrame* m_pMainFrame = nullptr;
    CTabView* m_pEventTreeTabs = nullptr;
    CResultTabView* m_pResultTabs = nullptr;
    CLeftView* m_pSystemTree = nullptr;
    CEventTreeView* m_pDiagramView = nullptr;
    CDrawEventTreeView* m_pEditorView = nullptr;
    CHazardAccidentInfo* m_pAccidentInfoView = nullptr;
    CResultListView* m_pResultList = nullptr;
    CSystemListDlg* m_pOpenSystemList = nullptr; // while the Open System list is up

private:
    std::unique_ptr<CStoreWatch> m_Watch;
    bool m_RefreshQueued = false;
    qint64 m_FileChanges = -1; // the file's change count at the last look; -1: none yet

    void RefreshWhenNoFormIsOpen();
    void OnOtherClientsChange(qint64 session, const QString& systems);
};
