#pragma once

#include "model_edit/EditResult.h"

#include <functional>

// What a form does with the model editor's answer to its save. True when the change is written;
// otherwise the form has answered as the case asks: nothing more when the new version it asked
// for was not made (the copy has said why), the stale edit's question when someone else changed
// the item, its own failure message else.
inline bool EditWritten(const CEditResult& result, const std::function<void()>& stale,
                        const std::function<void()>& failed)
{
    switch (result.status)
    {
    case CEditResult::Status::Written:
        return true;
    case CEditResult::Status::NoNewVersion:
        return false;
    case CEditResult::Status::Stale:
        stale();
        return false;
    default:
        failed();
        return false;
    }
}
