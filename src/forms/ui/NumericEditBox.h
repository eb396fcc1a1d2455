#pragma once

#include "forms/ui/FilteredEdit.h"

// Decimal text: digits and one point; backspace and tab pass as control keys.
class CNumericEditBox : public CFilteredEdit
{
    Q_OBJECT
public:
    explicit CNumericEditBox(QWidget* parent = nullptr)
        : CFilteredEdit(QStringLiteral("0123456789."), parent)
    {
    }
};
