#include "forms/ui/NewVersion.h"

#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"

bool CNewVersion::Start(CQuillonToolSetApp& app)
{
    return app.m_pSystemTree && app.m_pSystemTree->SaveAsNewVersion();
}

void CNewVersion::Written(CQuillonToolSetApp& app)
{
    if (app.m_pSystemTree)
        app.m_pSystemTree->m_SavedToNewVersion = true;
}
