#pragma once

class CQuillonToolSetApp;
class CMainFrame;

// View History > Event History and Accident History: the library dialogs, opened on their own
// (a pick made there goes nowhere).
class CHistoryLibraryCommands
{
public:
    static void Install(CQuillonToolSetApp& app, CMainFrame& frame);
};
