#pragma once

#include <QString>

class CMainFrame;
class CQuillonToolSetApp;

// File > "Connect to Database...": the models and libraries of another data folder or of a
// database server (a libpq connection URI), opened in place of the current ones and remembered
// for the next start, never with a password (those belong in ~/.pgpass). When the new place
// cannot be opened, the window stays connected where it was.
class CConnectDatabaseCommand
{
public:
    CConnectDatabaseCommand(CQuillonToolSetApp& app, CMainFrame& frame) : m_App(app), m_Frame(frame)
    {
    }
    void Execute();

    // The place the last connection chose ("" when none was chosen yet).
    static QString Remembered();
    // Points the stores at location: a server URI, or a data folder (and no server).
    static void Apply(const QString& location);

private:
    bool Reopen();

    CQuillonToolSetApp& m_App;
    CMainFrame& m_Frame;
};
