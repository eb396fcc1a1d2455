#pragma once

#include "model_edit/ApplicationState.h"

class CTabView;
class CResultTabView;
class CResultListView;
class CLeftView;
class CEventTreeView;
class CDrawEventTreeView;
class CHazardAccidentInfo;
class CMainFrame;
class CSystemListDlg;
class CModelsFollower;
class CFaultTreePane;

// The program's shared state: both databases, the open system and the views through which the
// parts of the window reach each other. Each view fills its pointer when it is made; the window
// tree owns the views. main makes one; tests make their own.
class CQuillonToolSetApp : public CApplicationState
{
public:
    static inline const QString InitFailedText =
        QStringLiteral("Unable to initialize the database");

    // Opens both databases; on failure shows "Unable to initialize the database" and returns
    // false, and the program ends.
    bool InitDatabases();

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
    CSystemListDlg* m_pOpenSystemList = nullptr;  // while the Open System list is up
    CModelsFollower* m_pModelsFollower = nullptr; // see CModelsFollower
    CFaultTreePane* m_pFaultTreePane = nullptr;   // the right pane's fault tree tabs
};
