#pragma once

#include "shell/RecoverListKind.h"

class CQuillonToolSetApp;
class CMainFrame;

// Recover > System, SubSystem or Function, Hazard and Event or Accident: the four lists of the
// Recover window, and the Recover System list the system tree shows when it opens a system
// whose versions are all deleted.
class CRecoverCommands
{
public:
    // The Recover System list shown when every version of the opened system is deleted; true
    // when a version was recovered.
    static bool RecoverDeletedSystem(CQuillonToolSetApp& app, CMainFrame& frame);
    // Opens one list from the menu.
    static void Execute(CQuillonToolSetApp& app, CMainFrame& frame, CRecoverListKind::Kind kind);
};
