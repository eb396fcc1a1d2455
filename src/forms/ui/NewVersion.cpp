/*
 * Starts a new-version save through the window's callback, and flags the session once the change
 * is written.
 */
#include "forms/ui/NewVersion.h"

#include "model_edit/ApplicationState.h"

bool CNewVersion::Start(CApplicationState& app)
{
    return app.m_SaveAsNewVersion && app.m_SaveAsNewVersion();
}

void CNewVersion::Written(CApplicationState& app)
{
    app.m_Session.SetSavedToNewVersion(true);
}
