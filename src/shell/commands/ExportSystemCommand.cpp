/*
 * Exports the open system version: it reads the system row, builds a file name from its name and
 * version, asks for a path, and writes JSON or MEF through the model exchange. Status messages
 * report the start and, only on success, the written path.
 */
#include "shell/commands/ExportSystemCommand.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/ModelDatabase.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/ExchangeFileDialog.h"

#include <QDir>
#include <QFileInfo>

void CExportSystemCommand::Execute()
{
    CSystemList rows;
    // An id of 0 means no system is open; a failed read or an empty result gives the same message.
    if (m_App.m_Session.OpenSystemId() == 0 ||
        !m_App.m_pModelStore->GetSystem(rows, m_App.m_Session.OpenSystemId()) || rows.isEmpty())
    {
        CPrompter::Message(QStringLiteral("Please select a System to export"));
        return;
    }
    const CSystem& system = rows.front();
    // Slashes and the like would make the suggested name a path.
    QString fileName =
        QStringLiteral("%1 v%2.json").arg(system.Sys_Name, QString::number(system.Version));
    // For example a system named "A/B" at version 3 gives "A_B v3.json"; control characters below
    // 0x20 are replaced the same way.
    for (QChar& c : fileName)
    {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            c = u'_';
    }
    QString filter = CExchangeFileDialog::JsonFilter;
    const QString path = CExchangeFileDialog::SaveFile(
        m_Parent, QDir(CDataPaths::Root()).absoluteFilePath(fileName), filter);
    if (path.isEmpty())
        return;
    // The extension decides as well, so a .xml path typed while the JSON filter is chosen still
    // writes MEF.
    const bool mef = filter == CExchangeFileDialog::MefFilter ||
                     path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    CPrompter::Status(QStringLiteral("Exporting the system......."));
    if (CModelExchange::Export(*m_App.m_pModelStore, system.Sys_ID,
                               mef ? CModelExchange::Format::Mef : CModelExchange::Format::Json,
                               path))
        CPrompter::Status(QStringLiteral("Exported \"%1\" (Version = %2) to %3.......")
                              .arg(system.Sys_Name, QString::number(system.Version),
                                   QDir::toNativeSeparators(path)));
}
