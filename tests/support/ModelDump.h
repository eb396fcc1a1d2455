#pragma once

#include <QString>
#include <QStringList>

class CModelDatabase;

// Views of the model database for tests that compare before and after.
class CModelDump
{
public:
    // Every row of System, Hazard, Event, Uncertainty and the fault tree tables, all columns
    // (DeleteFlag included), read from the file through a connection of its own: what is
    // committed.
    static QStringList Rows(const QString& path);

    // The live contents of a System row as the tree and the run see them, one line per row
    // with every column but the identifiers (and the top row's Version), indented by depth,
    // each row's distributions below it: two copies of one system version give the same text.
    static QString Shape(CModelDatabase& store, int sysId);
};
