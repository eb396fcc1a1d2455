/*
 * Builds the choice for a report's change section. The open system's versions are read by its
 * name, and "No change section" is listed followed by every other live version. The version before
 * the open one is preselected, and the dialog's pick is mapped back to a System row id.
 */
#include "shell/commands/ChangeSectionChoice.h"

#include "common/Prompter.h"
#include "forms/ui/VersionPickDlg.h"
#include "model_edit/SystemVersions.h"
#include "model_store/ModelDatabase.h"
#include "shell/QuillonToolSetApp.h"

std::optional<int> CChangeSectionChoice::Ask(CQuillonToolSetApp& app, QWidget* parent)
{
    CSystemList rows;
    CSystemVersions versions;
    // A missing store or an unreadable system gives 0, not nullopt, so the report still runs, only
    // without the section.
    if (!app.m_pModelStore || !app.m_pModelStore->GetSystem(rows, app.m_Session.OpenSystemId()) ||
        rows.isEmpty() || !versions.Read(*app.m_pModelStore, rows.front().Sys_Name))
        return 0; // the report itself says what cannot be read
    const QList<CSystemVersions::Version> others = versions.Others(app.m_Session.OpenSystemId());
    if (others.isEmpty())
        return 0;
    QStringList entries{QStringLiteral("No change section")};
    int preselected = 0;
    const CSystemVersions::Version* previous = versions.Previous(rows.front().Version);
    for (const CSystemVersions::Version& v : others)
    {
        // The preselected index is taken before the append, so it is the index the matching entry
        // is about to get; with no previous version it stays on "No change section".
        if (previous && v.sysId == previous->sysId)
            preselected = int(entries.size());
        entries.append(v.label);
    }
    CVersionPickDlg dlg(
        QStringLiteral("Risk Assessment Report"),
        QStringLiteral("The report of %1 can close with \"Changes since "
                       "version N\". Version N:")
            .arg(CSystemVersions::Label(rows.front().Sys_Name, rows.front().Version)),
        entries, preselected, parent);
    dlg.setObjectName(QStringLiteral("changeSectionDlg"));
    if (dlg.exec() != QDialog::Accepted || dlg.SelectedIndex() < 0)
    {
        CPrompter::Status(QStringLiteral("Risk Assessment Report cancelled........."));
        return std::nullopt;
    }
    // Entry 0 is "No change section", so an index i above 0 maps to others[i-1]. For example,
    // picking the third entry gives others[1].sysId.
    return dlg.SelectedIndex() == 0 ? 0 : others[dlg.SelectedIndex() - 1].sysId;
}
