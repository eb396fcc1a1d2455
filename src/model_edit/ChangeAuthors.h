#pragma once

#include "model_edit/ChangeHistory.h"

#include <QHash>
#include <QList>
#include <QString>

class CModelChange;
class CModelDatabase;
class CVersionDiff;

// Who changed the items of a comparison of two versions of one system, when and why: the change
// log's entries of the versions after the older one up to the newer one, each found beside the
// item it changed. An entry names its item by kind and path of names; a tree node by its
// hazard's path and its own name, a measure beside its hazard.
class CChangeAuthors
{
public:
    // False after the store's message.
    bool Read(CModelDatabase& store, const CVersionDiff& diff);
    // The entries of a change's item, oldest first (none when the log holds none: an item
    // changed before the log was kept, or by a program that wrote no entries).
    QList<CChangeHistory::Entry> Of(const CModelChange& change) const;
    // One entry in a line: "jdoe, 2026-12-13 20:40:05 UTC, rate: the reason".
    static QString Text(const CChangeHistory::Entry& entry);
    // A time of the log as people read it: "2026-12-13 20:40:05 UTC".
    static QString TimeText(const QString& at);

private:
    const CVersionDiff* m_Diff = nullptr;
    QHash<QString, QList<CChangeHistory::Entry>> m_ByItem; // by kind and path
};
