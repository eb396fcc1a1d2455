#pragma once

class CApplicationState;

// A form's side of saving a change as a new version of the system: the system tree keeps the
// version as it was under its old number, the change goes into the renumbered rows, and once
// it is written the tree announces where it went.
class CNewVersion
{
public:
    // Saves the version as a new one through the window's installed way; false when the copy
    // could not be made, and the form then writes nothing.
    static bool Start(CApplicationState& app);
    // The change is written: the message saying where it went becomes due.
    static void Written(CApplicationState& app);
};
