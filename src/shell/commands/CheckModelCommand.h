#pragma once

#include <QStringList>

class CQuillonToolSetApp;

// Report > Check Model...: lists, per hazard and item, what a run of the open system would take
// silently (the report of `quillon check`).
class CCheckModelCommand
{
public:
    static void Execute(CQuillonToolSetApp& app);
    // The text shown: the findings, at most MaxShown of them, or that there are none.
    static QString Text(const QStringList& findings);

    static constexpr int MaxShown = 40;
};
