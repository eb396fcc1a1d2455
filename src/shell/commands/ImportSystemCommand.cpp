/*
 * Imports a model file as a new system version. A file dialog picks the path, and
 * CModelExchange::Import writes it into the model store under a wait cursor. The result's status
 * then chooses one of three outcomes. A refused file gets a warning that lists its faults one per
 * line, and a database error gets a plain error. A successful import opens the new system in the
 * tree, when there is one, and reports the system's name and version on the status line.
 */
#include "shell/commands/ImportSystemCommand.h"

#include "common/Prompter.h"
#include "model_exchange/ModelExchange.h"
#include "shell/LeftView.h"
#include "shell/QuillonToolSetApp.h"
#include "shell/commands/ExchangeFileDialog.h"

#include <QApplication>
#include <QFileInfo>

void CImportSystemCommand::Execute()
{
    const QString path = CExchangeFileDialog::OpenFile(m_Parent);
    // An empty path ends the command before anything is read or written.
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).fileName();
    CPrompter::Status(QStringLiteral("Importing the system......."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored right after the call rather than by a scope guard, so each message
    // below appears with the normal cursor.
    const CModelExchange::ImportResult result = CModelExchange::Import(*m_App.m_pModelStore, path);
    QApplication::restoreOverrideCursor();
    switch (result.status)
    {
    case CModelExchange::ImportStatus::Refused:
        CPrompter::Message(QStringLiteral("%1 cannot be imported; nothing was written.\n\n%2")
                               .arg(file, result.faults.join(u'\n')),
                           CPrompter::Icon::Warning);
        return;
    case CModelExchange::ImportStatus::DatabaseError:
        CPrompter::Message(QStringLiteral("%1 was not imported; nothing was written.").arg(file),
                           CPrompter::Icon::Error);
        return;
    case CModelExchange::ImportStatus::Imported:
        break;
    }
    // The tree may be absent; the status line still reports the import.
    if (m_App.m_pSystemTree)
        m_App.m_pSystemTree->OpenSystem(result.sysId, result.name);
    CPrompter::Status(QStringLiteral("Imported \"%1\" as version %2.......")
                          .arg(result.name, QString::number(result.version)));
}
