#include "forms/ui/NewVersion.h"

bool CNewVersion::Start(CQuillonToolSetApp&)
{
    // Until the system tree can copy a version, no change is written as a new version.
    return false;
}
