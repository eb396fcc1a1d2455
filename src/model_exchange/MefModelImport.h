#pragma once

#include <QString>
#include <QStringList>

class CExchangeModel;

// One Open-PSA MEF model as a system version to import: its fault trees (CMefModelReader, CCF
// groups expanded) as the version's stored trees (CFaultTreeModelRows), its initiating events
// and event trees as hazards (CMefEventTrees). A number linked to a tree holds the tree's exact
// top probability, as the store keeps the last value worked out.
class CMefModelImport
{
public:
    // name names the system where it is not empty, else the model's name. False with the
    // reason in error, which names its place in the files.
    static bool Read(const QStringList& files, const QString& name, double missionTime,
                     CExchangeModel& model, QString& error);
};
