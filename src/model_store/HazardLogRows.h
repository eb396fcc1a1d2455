#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CModelDatabase;

// The hazard log's rows of some hazards as stored (tables Hazard_Log and Hazard_Measure): each
// hazard's status, owner, party and reason, its measures by number and, while it is Closed, what
// its closing recorded. A hazard without rows is Open with no owner and no measures.
class CHazardLogRows
{
public:
    struct Measure
    {
        int number = 0;
        QString text;
        QString owner;
        QString status; // Proposed, Implemented or Verified
        QString evidence;

        bool operator==(const Measure& other) const = default;
    };
    // What the closing recorded.
    struct Closing
    {
        QString by;
        QString at;
        int version = 0;
        double tcr = 0.0;
        double share = 0.0;
        QString verdict;

        bool operator==(const Closing& other) const = default;
    };
    struct Entry
    {
        QString status = QStringLiteral("Open");
        QString owner;
        QString party;                 // Transferred to
        QString reason;                // of the last change of status
        QList<Measure> measures;       // by number
        std::optional<Closing> closed; // while Closed

        // Open, with nothing else: what a hazard without rows is.
        bool IsEmpty() const
        {
            return status == QLatin1String("Open") && owner.isEmpty() && party.isEmpty() &&
                   reason.isEmpty() && measures.isEmpty() && !closed;
        }
        bool operator==(const Entry& other) const = default;
    };

    // The entries of the hazards hazIds that have rows (the others are left out: Open), a few
    // queries for any number of hazards. False when the store failed (its message shown).
    static bool Read(CModelDatabase& store, const QList<int>& hazIds, QHash<int, Entry>& entries);
    // Writes entry as the rows of hazard hazId, which has none yet (a hazard just made, whose
    // status and measures are carried over as they are). Nothing is written for an empty entry.
    static bool Write(CModelDatabase& store, int hazId, const Entry& entry);
};
