#pragma once

#include "forms/ui/FilteredEdit.h"

// A signed whole-number exponent: digits and the signs.
class CExpEditbox : public CFilteredEdit
{
    Q_OBJECT
public:
    explicit CExpEditbox(QWidget* parent = nullptr)
        : CFilteredEdit(QStringLiteral("0123456789+-"), parent)
    {
    }
};
