#pragma once

class CMainFrame;
class CQuillonToolSetApp;

// Risk Assessment Report (Report menu, toolbar, the tree's menu): runs the system version
// around the selection, shows each hazard's diagram while it is written, saves the document
// under Reports/ and opens it on the desktop.
class CReportCommand
{
public:
    CReportCommand(CQuillonToolSetApp& app, CMainFrame& frame) : m_App(app), m_Frame(frame) {}
    void Execute();

private:
    CQuillonToolSetApp& m_App;
    CMainFrame& m_Frame;
};
