/*
 * Hands CFilteredEdit the ten digits as its character set, so neither sign nor decimal point is
 * among them.
 */
#pragma once

#include "forms/ui/FilteredEdit.h"

// Whole numbers without sign.
class CIntegerEditBox : public CFilteredEdit
{
    Q_OBJECT
public:
    explicit CIntegerEditBox(QWidget* parent = nullptr)
        : CFilteredEdit(QStringLiteral("0123456789"), parent)
    {
    }
};
