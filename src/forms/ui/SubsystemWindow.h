#pragma once

#include "forms/ui/SystemNodeWindow.h"

// The subsystem form ("Toravin Model Vozezur - Subsystem Details"). For an add, id is the parent's
// Sys_ID; for an edit (edit true), the subsystem's own.
class CSubsystemWindow : public CSystemNodeWindow
{
    Q_OBJECT
public:
    CSubsystemWindow(CApplicationState& app, bool edit, int id, QWidget* parent = nullptr)
        : CSystemNodeWindow(CSystemNodeTexts::Subsystem(), app, edit, id, parent)
    {
    }
};
