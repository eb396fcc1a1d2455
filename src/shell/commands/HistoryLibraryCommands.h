#pragma once

class CQuillonToolSetApp;
class QWidget;

// View History > Event History and Accident History: the library dialogs, opened on their own
// (a pick made there goes nowhere).
class CHistoryLibraryCommands
{
public:
    static void ShowEventHistory(CQuillonToolSetApp& app, QWidget* parent);
    static void ShowAccidentHistory(CQuillonToolSetApp& app, QWidget* parent);
};
