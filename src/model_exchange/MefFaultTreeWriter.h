#pragma once

#include <QByteArray>

class CFaultTreeModel;

// Writes a fault tree model in the Open-PSA Model Exchange Format, as CMefModelReader and SCRAM
// read it: each tree with the gates it reaches first (public, so trees share them), nested
// formulas as gates named "formula-<n>", and every event in the model data.
class CMefFaultTreeWriter
{
public:
    static QByteArray Write(const CFaultTreeModel& model);
};
