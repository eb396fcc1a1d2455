#pragma once

#include <optional>

class CQuillonToolSetApp;
class QWidget;

// Before a Risk Assessment Report of a system with more than one live version: asks whether the
// report is to close with "Changes since version N" and for which N, the version before the
// reported one offered first.
class CChangeSectionChoice
{
public:
    // The System row of the version to compare with, 0 for no such section (also when the
    // system has no other live version); none when the report was cancelled.
    static std::optional<int> Ask(CQuillonToolSetApp& app, QWidget* parent);
};
