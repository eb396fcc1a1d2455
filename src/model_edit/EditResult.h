#pragma once

// What became of an edit request handed to the model editor (CModelEditor). Unless Written,
// nothing of the request is in the store.
struct CEditResult
{
    enum class Status
    {
        Written,
        NoNewVersion, // the new version the request asked for was not made
        Stale,        // someone else changed the item since it was read (its stamp says how)
        NameTaken,    // another system has the name
        Refused,      // the change would break the model (the request's caller is told why)
        Failed        // the store refused a statement and has said why
    };

    Status status = Status::Failed;
    int newId = 0; // an added item's id, or the hazard that replaced the edited one

    bool Written() const { return status == Status::Written; }
    static CEditResult Of(bool written, int id = 0)
    {
        return {written ? Status::Written : Status::Failed, id};
    }
};
