#pragma once

class CMainFrame;
class CQuillonToolSetApp;

// Puts every command of the window into the frame's command registry, one line each: a new
// command is its class and its line here.
class CShellCommands
{
public:
    static void InstallAll(CQuillonToolSetApp& app, CMainFrame& frame);
};
