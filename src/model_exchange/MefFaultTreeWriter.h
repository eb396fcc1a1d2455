#pragma once

#include <QByteArray>

class CFaultTreeModel;
class QXmlStreamWriter;

// Writes a fault tree model in the Open-PSA Model Exchange Format, as CMefModelReader and SCRAM
// read it: each tree with its top and the gates it reaches first that are no other tree's top
// (public, so trees share them, and each tree reads back with its own top), nested formulas as
// gates named "formula-<n>", and every event in the model data. Labels go with the trees,
// gates and events that have them.
class CMefFaultTreeWriter
{
public:
    static QByteArray Write(const CFaultTreeModel& model);
    // The trees and a model-data of the events into a document being written.
    static void WriteInto(QXmlStreamWriter& xml, const CFaultTreeModel& model);
};
