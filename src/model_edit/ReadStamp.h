#pragma once

#include "model_edit/ModelTransaction.h"
#include "model_edit/UncertaintyEdits.h"
#include "model_store/EventTree.h"
#include "model_store/Hazard.h"
#include "model_store/System.h"

#include <QString>

#include <variant>

class CModelDatabase;

// What a client read of one item (a System, Hazard or Event row, its distributions and the
// number of the system version it belongs to) when the analyst opened it for editing. Checked
// again just before the edit is written, inside the writing transaction: when someone else has
// since changed the item, moved it to the Recover window, deleted it for good or saved its
// version as a new one, the edit is refused and nothing of theirs is overwritten. Nothing is
// added to the tables for it: the rows themselves are compared.
class CReadStamp
{
public:
    enum class Found
    {
        Unchanged,
        Changed,    // a stored field or distribution differs
        InRecover,  // moved to the Recover window
        Gone,       // deleted for good
        Renumbered, // its version was saved as a new version (or renumbered)
        Unreadable  // the store could not be read; it has said why
    };

    CReadStamp() = default;
    // The row as just read from store, with what belongs to it.
    static CReadStamp Of(CModelDatabase& store, const CHazard& row);
    static CReadStamp Of(CModelDatabase& store, const CEventTree& row);
    static CReadStamp Of(CModelDatabase& store, const CSystem& row);

    bool IsSet() const { return !std::holds_alternative<std::monostate>(m_Row); }
    // How the stored item stands now against what was read. withVersion false leaves the
    // version's number out: for a write that follows this client's own save as a new version.
    Found Compare(CModelDatabase& store, bool withVersion = true) const;
    // For a write: true when the item is as it was read (or no stamp was taken); otherwise the
    // finding is kept for Refusal() and false returned, so that the transaction rolls back.
    bool Holds(CModelDatabase& store, bool withVersion = true);
    // Runs write (returning bool) in one transaction once the item is found as it was read:
    // false, with nothing written, when it is not (Refused() then says so) or write failed.
    template <class Write> bool WriteIfHolds(CModelDatabase& store, bool withVersion, Write write)
    {
        return InModelTransaction(store, [&] { return Holds(store, withVersion) && write(); });
    }
    // What the last Holds found; Unchanged when it held.
    Found LastFound() const { return m_Last; }
    // Whether the last Holds refused the edit because someone else changed the item.
    bool Refused() const { return m_Last != Found::Unchanged && m_Last != Found::Unreadable; }
    // The message of a refused edit, naming the item.
    QString Refusal() const;
    // The question that follows it: whether to read the item again.
    static QString ReloadQuestion();

private:
    std::variant<std::monostate, CHazard, CEventTree, CSystem> m_Row;
    CUncertaintyEdits::Distributions m_Distributions;
    int m_TopId = 0;
    int m_TopVersion = 0;
    Found m_Last = Found::Unchanged;

    void TakeVersion(CModelDatabase& store, int sysId);
    QString ItemText() const;
};
