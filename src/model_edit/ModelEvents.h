#pragma once

#include "common/ItemRef.h"

#include <QList>
#include <QObject>

class CRowSnapshot;

// The one voice that tells what changed in the model, after the change was committed: items
// added, changed or removed by this window's edits, undos and redos (worked out from the rows
// they changed), and Reloaded when another program changed the models in ways not told item by
// item. Views follow it instead of being patched by each command.
class CModelEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Tells the items whose rows differ between before and after: an item is changed when one
    // of its distributions is.
    void Announce(const CRowSnapshot& before, const CRowSnapshot& after);
    void AnnounceReload() { emit Reloaded(); }
    void AnnounceWritten() { emit Written(); }

signals:
    void Added(const CItemRef& item);
    void Changed(const CItemRef& item);
    void Removed(const CItemRef& item);
    // Everything may have changed: read the model again.
    void Reloaded();
    // This window wrote rows outside an edit that is kept for undo, not told item by item: the
    // views read what they show again now.
    void Written();
    // After the items of one change were told.
    void Settled();
};
