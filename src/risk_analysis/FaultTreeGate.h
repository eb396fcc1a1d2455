#pragma once

#include <QString>

#include <vector>

// A Boolean connective over gates, basic events and house events. Nested formulas of a file are
// gates of their own without a name, so every input is a plain reference.
class CFaultTreeGate
{
public:
    enum class Kind
    {
        And,
        Or,
        AtLeast, // at least Min of the inputs
        Not,
        Xor, // an odd number of the inputs
        Nand,
        Nor,
        Iff,         // both inputs alike
        Imply,       // the first input implies the second
        Cardinality, // between Min and Max of the inputs
        Null         // the one input as it is
    };

    class Input
    {
    public:
        enum class Type
        {
            Gate,
            BasicEvent,
            HouseEvent
        };
        Type Of = Type::BasicEvent;
        int Index = 0; // into the model's gates, basic events or house events

        bool operator==(const Input&) const = default;
    };

    QString Name; // empty for a nested formula
    Kind Connective = Kind::And;
    int Min = 0;
    int Max = 0;
    std::vector<Input> Inputs;
    QString Label; // last, so that gates are still made by their connective and inputs

    // Why the gate's number of inputs or its Min/Max do not fit its connective; empty when fine.
    QString ArityFault() const;
    static QString KindName(Kind kind);
};
