#pragma once

class CMainFrame;
class CQuillonToolSetApp;

// The system tree's fault tree commands: Add Fault Tree, Add Gate, Add Basic Event, Add House
// Event, Use Existing Event and Cut (Edit, Delete and Paste take fault tree items as well), each
// kept as one step of the open system's history.
class CFaultTreeCommands
{
public:
    static void Install(CQuillonToolSetApp& app, CMainFrame& frame);
};
