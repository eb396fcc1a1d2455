/*
 * Switches the model and history stores to another data folder or database server. Execute asks
 * for the place, points CDataPaths at it through Apply and probes it with a throwaway
 * CModelDatabase. Only after a successful probe does it close the open system and reopen both
 * stores there. On each failure CDataPaths gets its previous root and server back. A reachable
 * place given without a password is written to QSettings, where Remembered reads it.
 */
#include "shell/commands/ConnectDatabaseCommand.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/HelpButton.h"
#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"
#include "shell/MainFrame.h"
#include "shell/ModelsFollower.h"
#include "shell/QuillonToolSetApp.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QSettings>

namespace
{
const QString SettingsKey = QStringLiteral("Store/Location");

// The place as the user named it, or as messages may name it.
QString Current()
{
    const QString server = CDataPaths::DatabaseServer();
    // An empty server means the data folder is in use, shown with native separators.
    if (server.isEmpty())
        return QDir::toNativeSeparators(CDataPaths::Root());
    // When the address holds a password, only its ServerName form is shown in the dialog and in
    // messages.
    return CModelDatabase::HasPassword(server) ? CModelDatabase::ServerName(server) : server;
}
} // namespace

QString CConnectDatabaseCommand::Remembered()
{
    return QSettings().value(SettingsKey).toString();
}

void CConnectDatabaseCommand::Apply(const QString& location)
{
    // A server address sets the server alone. A folder clears the server first, so the folder root
    // is what the stores use.
    if (CModelDatabase::IsServerAddress(location))
    {
        CDataPaths::SetDatabaseServer(location);
        return;
    }
    CDataPaths::SetDatabaseServer(QString());
    CDataPaths::SetRoot(location);
}

bool CConnectDatabaseCommand::Reopen()
{
    // Both stores are closed before OpenDatabases reopens them wherever CDataPaths now points. The
    // follower then watches the reopened store, and the result reported is that of OpenDatabases.
    m_App.m_pModelStore->Close();
    m_App.m_pHistoryStore->Close();
    const bool opened = m_App.OpenDatabases();
    if (m_App.m_pModelsFollower)
        m_App.m_pModelsFollower->WatchStore();
    return opened;
}

void CConnectDatabaseCommand::Execute()
{
    QInputDialog dialog(&m_Frame);
    dialog.setWindowTitle(QStringLiteral("Connect to Database"));
    dialog.setLabelText(QStringLiteral("&Data folder or database server URL "
                                       "(postgresql://user@host/database):"));
    dialog.setTextValue(Current());
    // The dialog makes its buttons with its layout, on the first size asked of it.
    dialog.adjustSize();
    // If no button box is found, the dialog just has no Help button.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        buttons->addButton(new CHelpButton(HelpTopics::TeamStore, &dialog),
                           QDialogButtonBox::HelpRole);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString location = dialog.textValue().trimmed();
    // Input that is blank after trimming changes nothing.
    if (location.isEmpty())
        return;
    // The old root and server are saved before Apply, so both failure paths can put them back.
    const QString previousRoot = CDataPaths::Root();
    const QString previousServer = CDataPaths::DatabaseServer();
    Apply(location);
    // The new place is tried before anything is closed: a wrong address or password leaves the
    // open system as it was.
    bool reachable = false;
    {
        CModelDatabase probe;
        reachable = probe.Open();
        probe.Close();
    }
    if (!reachable)
    {
        CDataPaths::SetRoot(previousRoot);
        CDataPaths::SetDatabaseServer(previousServer);
        CPrompter::Message(QStringLiteral("Still connected to %1.").arg(Current()),
                           CPrompter::Icon::Warning);
        return;
    }
    // The open system is closed through the frame's own command, and only when that command is
    // enabled.
    if (m_Frame.IsCommandEnabled(CommandId::CloseSystem))
        m_Frame.ExecuteCommand(CommandId::CloseSystem);
    if (!Reopen())
    {
        // After a failed reopen the old place is restored and opened again, so the window stays
        // where it was; that second Reopen's result is not checked.
        CDataPaths::SetRoot(previousRoot);
        CDataPaths::SetDatabaseServer(previousServer);
        Reopen();
        CPrompter::Message(QStringLiteral("Still connected to %1.").arg(Current()),
                           CPrompter::Icon::Warning);
        return;
    }
    m_Frame.ResetTitle();
    const bool password =
        CModelDatabase::IsServerAddress(location) && CModelDatabase::HasPassword(location);
    // A location with a password is never written, so the previously remembered place stays in
    // QSettings.
    if (!password)
        QSettings().setValue(SettingsKey, location);
    CPrompter::Status(password ? QStringLiteral("Connected to %1; an address with a password is "
                                                "not remembered (keep it in ~/.pgpass).......")
                                     .arg(Current())
                               : QStringLiteral("Connected to %1.......").arg(Current()));
}
