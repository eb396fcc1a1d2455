#pragma once

class CQuillonToolSetApp;

// A form's side of saving a change as a new version of the system: the system tree keeps the
// version as it was under its old number, the change goes into the renumbered rows, and once
// it is written the tree announces where it went.
class CNewVersion
{
public:
    // Runs the tree's SaveAsNewVersion; false when the copy could not be made, and the form
    // then writes nothing.
    static bool Start(CQuillonToolSetApp& app);
    // The change is written: the tree's message becomes due.
    static void Written(CQuillonToolSetApp& app);
};
