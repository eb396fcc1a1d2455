#pragma once

#include "common/SessionState.h"

#include <QString>

#include <functional>
#include <memory>

class CModelDatabase;
class CHistoryDatabase;
class CModelEditor;
class CModelUndo;

// The state every part of the program shares: both databases and the session state (the open system
// among it). The GUI's application object derives from it and adds the views; the command-line
// program and tests use it as it is.
class CApplicationState
{
public:
    CApplicationState();
    virtual ~CApplicationState();
    CApplicationState(const CApplicationState&) = delete;
    CApplicationState& operator=(const CApplicationState&) = delete;

    // Opens the model database, then the history database, showing the store's messages on
    // failure. The caller shows "Unable to initialize the database" when this returns false.
    bool OpenDatabases();
    // The same for the model database alone, for work that never reads the libraries.
    bool OpenModelDatabase();

    // Sets units and costUnits to the Sys_Units and Sys_FatalityUnits of the System row;
    // leaves them unchanged when there is no such row.
    void GetSystemUnits(int sysId, QString& units, QString& costUnits);

    std::unique_ptr<CModelDatabase> m_pModelStore;
    std::unique_ptr<CHistoryDatabase> m_pHistoryStore;

    // The open system, current hazard, selection, copy buffer and run state; the window's
    // commands are enabled by it.
    CSessionState m_Session;
    // Keeps the system version of the selection under its number as a copy and moves it to a
    // new version number, which a form's change then goes into; false when nothing was saved.
    // The window installs it; without it no change goes into a new version.
    std::function<bool()> m_SaveAsNewVersion;
    // Reads the open system's tree and lists again, after a form found that someone else had
    // changed the models; the window installs it.
    std::function<void()> m_ShowStoredModels;

    // The history of the model edits made through the commands, on the model store. It is
    // cleared when the store is opened again and when another system is opened.
    CModelUndo& Undo();
    // Writes what the entry forms ask for into the model store, a new version first where they
    // ask for one.
    CModelEditor Editor();

private:
    std::unique_ptr<CModelUndo> m_Undo;
};
