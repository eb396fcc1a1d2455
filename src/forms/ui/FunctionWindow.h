#pragma once

#include "forms/ui/SystemNodeWindow.h"

// The function form ("Toravin Model Vozezur - Function Details"). For an add, id is the parent's
// Sys_ID; for an edit (edit true), the function's own.
class CFunctionWindow : public CSystemNodeWindow
{
    Q_OBJECT
public:
    CFunctionWindow(CApplicationState& app, bool edit, int id, QWidget* parent = nullptr)
        : CSystemNodeWindow(CSystemNodeTexts::Function(), app, edit, id, parent)
    {
    }
};
