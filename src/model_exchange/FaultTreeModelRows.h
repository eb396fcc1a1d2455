#pragma once

#include "model_store/FaultTreeRows.h"

class CFaultTreeModel;

// A fault tree model as the store keeps it: every gate and event a node of its own name, and
// only the stored gate kinds. Nested formulas and constants get names of their own (the gate
// or tree that takes them, numbered), NULL becomes an OR of its one input, IFF a NOT of an
// XOR, IMPLY an OR of the first input's NOT and the second, cardinality an AND of an ATLEAST
// min and a NOT of an ATLEAST max + 1 (either left out where it holds always), each new gate
// named after the one it serves. The top probabilities stay those of the model.
class CFaultTreeModelRows
{
public:
    static CFaultTreeRows Rows(const CFaultTreeModel& model);
};
