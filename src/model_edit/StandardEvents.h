#pragma once

#include <QString>
#include <QStringList>

class CModelDatabase;

// The fixed event tree of a hazard whose accident figures come from the accident database: a
// root event H + "_Event" and, under its yes branch, the six standard accidents
// H + "_Event_LSC" ... H + "_Event_HSD". The names tie the rows to the hazard, so renaming the
// hazard renames them too.
class CStandardEvents
{
public:
    // The six accident types in their fixed order: LSC, MSC, HSC, LSD, MSD, HSD.
    static const QStringList& Codes();
    static QString RootName(const QString& hazardName);
    static QString AccidentName(const QString& hazardName, const QString& code);

    // Writes the seven events of hazard hazId named hazardName, in one transaction (joining the
    // caller's). The root carries the hazard's owner; the accidents the system version
    // topSystemId. Nothing is made when that system cannot be found.
    static bool Create(CModelDatabase& store, int hazId, const QString& hazardName, int ownerId,
                       int topSystemId);

    // Gives the standard events of hazard hazId, still named after oldName, the hazard's stored
    // name; events that are missing are skipped. One transaction (joining the caller's).
    static bool Rename(CModelDatabase& store, int hazId, const QString& oldName);
};
