#pragma once

#include "forms/ui/HazardWindowSide.h"

#include <QObject>

class CQuillonToolSetApp;

// The main window's side of the hazard form: installed while it lives.
class CHazardFormSide : public QObject, public CHazardWindowSide
{
    Q_OBJECT
public:
    CHazardFormSide(CQuillonToolSetApp& app, QObject* parent);
    ~CHazardFormSide() override;

    int RightPaneTabCount() const override;
    void ShowTabsForHazard(bool standard, int tabsAtStart) override;

private:
    CQuillonToolSetApp& m_App;
};
