#pragma once

#include <QHash>
#include <QString>

class CModelDatabase;

// The system versions of a store as a window last saw them, live or in the Recover window, to
// name what another program changed since: versions made, renamed, moved to the Recover
// window, recovered or deleted for good. A change inside a version does not show here.
class CTopSystemsSeen
{
public:
    // Reads them as stored now; false (and nothing seen) when they cannot be read.
    bool Read(CModelDatabase& store);
    // The names of the systems whose versions differ between earlier and this look, in
    // alphabetical order, joined by ", " (empty when none differ).
    QString ChangedSince(const CTopSystemsSeen& earlier) const;

private:
    struct Seen
    {
        QString name;
        int version = 0;
        bool deleted = false;
        bool operator==(const Seen&) const = default;
    };
    QHash<int, Seen> m_Versions; // by Sys_ID
};
