#pragma once

#include <functional>

class CApplicationState;
class CReadStamp;
class QDialog;

// A form's answer to an edit refused because someone else changed the item after the form read
// it (CReadStamp): the window shows the models as stored now, the analyst is told what
// happened, and for a changed item is offered to read it again. What was typed stays in the
// form unless the analyst chooses to read the item again.
class CStaleEdit
{
public:
    enum class Next
    {
        Reload, // read the item again into the form
        Keep,   // leave the form as it is
        Close   // the item is no longer there to edit: close the form
    };
    static Next Offer(CApplicationState& app, const CReadStamp& stamp);
    // Offers, then does what was chosen: reload, close form (rejected) or keep it.
    static void Answer(CApplicationState& app, const CReadStamp& stamp, QDialog& form,
                       const std::function<void()>& reload);
};
