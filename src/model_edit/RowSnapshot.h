#pragma once

#include "model_store/TableLayout.h"

#include <QString>

#include <map>

class CModelDatabase;
class CRowScope;

// The rows of a scope at one moment, every column of every row, by table and identifier: what
// an edit found and what it left, so that either can be written back exactly.
class CRowSnapshot
{
public:
    // Reads the scope's rows; false after the store's message.
    bool Read(CModelDatabase& store, const CRowScope& scope);

    // Every value the same, numbers bit for bit.
    bool operator==(const CRowSnapshot& other) const;
    bool IsEmpty() const;
    qsizetype RowCount() const;

    // Makes the store hold `to` where it holds `from` now: rows of `from` that `to` lacks or
    // holds otherwise are removed, then the rows of `to` that differ are written with their
    // identifiers (parents first). Within the caller's writing transaction; false after the
    // store's message.
    static bool Write(CModelDatabase& store, const CRowSnapshot& from, const CRowSnapshot& to);

    // A row that differs between two snapshots: added, changed or removed, with its values as
    // the later one holds them (as the earlier one did, when removed).
    struct CRowChange
    {
        enum class What
        {
            Added,
            Changed,
            Removed
        };
        QString table;
        qint64 id = 0;
        What what = What::Changed;
        CTableLayout::Row row;
    };
    static QList<CRowChange> Differences(const CRowSnapshot& before, const CRowSnapshot& after);

private:
    using Rows = std::map<qint64, CTableLayout::Row>;
    std::map<QString, Rows> m_Tables;
};
