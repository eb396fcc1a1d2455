#pragma once

class CMainFrame;
class CQuillonToolSetApp;

// The hazard log's windows: View > "Hazard Log..." (the open version's hazards with their
// status and figures), View > "Change History..." (the open system's change log) and "Change
// History..." on the system tree's items (one item's entries). Each window is made once, kept
// up to date after every change of the model and raised when asked again.
class CHazardLogCommands
{
public:
    static void Install(CQuillonToolSetApp& app, CMainFrame& frame);
};
