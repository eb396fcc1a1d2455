/*
 * Checks that a gate's input count and Min/Max suit its connective, giving a reason text when they
 * do not, and names each connective for messages.
 */
#include "FaultTreeGate.h"

QString CFaultTreeGate::ArityFault() const
{
    const int n = static_cast<int>(Inputs.size());
    switch (Connective)
    {
    case Kind::Not:
    case Kind::Null:
        return n == 1 ? QString() : QStringLiteral("takes one input");
    case Kind::Iff:
    case Kind::Imply:
        return n == 2 ? QString() : QStringLiteral("takes two inputs");
    // With 3 inputs, Min may be 1, 2 or 3.
    case Kind::AtLeast:
        if (Min < 1 || Min > n)
            return QStringLiteral("needs a minimum between 1 and its %1 inputs").arg(n);
        return QString();
    // Min 0 with Max 0 passes: the gate then asks that none of its inputs hold.
    case Kind::Cardinality:
        if (Min < 0 || Max < Min || Max > n)
            return QStringLiteral("needs 0 <= min <= max <= its %1 inputs").arg(n);
        return QString();
    // And, Or, Xor, Nand and Nor take any number of inputs from one up.
    default:
        return n >= 1 ? QString() : QStringLiteral("has no input");
    }
}

QString CFaultTreeGate::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::And:
        return QStringLiteral("and");
    case Kind::Or:
        return QStringLiteral("or");
    case Kind::AtLeast:
        return QStringLiteral("atleast");
    case Kind::Not:
        return QStringLiteral("not");
    case Kind::Xor:
        return QStringLiteral("xor");
    case Kind::Nand:
        return QStringLiteral("nand");
    case Kind::Nor:
        return QStringLiteral("nor");
    case Kind::Iff:
        return QStringLiteral("iff");
    case Kind::Imply:
        return QStringLiteral("imply");
    case Kind::Cardinality:
        return QStringLiteral("cardinality");
    case Kind::Null:
        return QStringLiteral("null");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return QString();
}
