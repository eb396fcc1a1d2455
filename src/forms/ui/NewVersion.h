#pragma once

class CQuillonToolSetApp;

// A form's side of saving a change as a new version of the system: the system tree keeps the
// version as it was under its old number, and the change goes into the renumbered rows.
class CNewVersion
{
public:
    // Marks the tree's message as due and runs its SaveAsNewVersion. False (and nothing due)
    // when the copy could not be made; the form then writes nothing.
    static bool Start(CQuillonToolSetApp& app);
};
