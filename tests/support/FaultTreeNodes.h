#pragma once

#include "model_store/FaultTreeRows.h"

#include <QString>
#include <QStringList>

// A gate or event of stored fault tree rows, for tests that write a small tree.
inline CFaultTreeRows::Node FaultTreeNode(const QString& name, const QString& kind,
                                          QStringList inputs = {}, double probability = 0.1)
{
    CFaultTreeRows::Node n;
    n.name = name;
    n.kind = kind;
    n.inputs = std::move(inputs);
    n.probability = probability;
    return n;
}
