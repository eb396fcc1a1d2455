#pragma once

class CQuillonToolSetApp;
class CSystemRun;

// Run (F5, toolbar, the tree's menu): runs the system version around the tree's selection and
// shows the three result lists.
class CRunCommand
{
public:
    CRunCommand(CQuillonToolSetApp& app, CSystemRun& run) : m_App(app), m_Run(run) {}
    void Execute();

private:
    CQuillonToolSetApp& m_App;
    CSystemRun& m_Run;
};
