/*
 * Creates a data folder's two databases and its EventTree folder under the data root. It refuses
 * to run over any existing database, and it reports each failure through CPrompter.
 */
#include "common/DataFolder.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"

#include <QFile>
#include <QFileInfo>

bool CDataFolder::Init()
{
    const QString model = CDataPaths::ModelDatabasePath();
    const QString history = CDataPaths::HistoryDatabasePath();
    // Both paths are checked before anything is made, so an existing history database also keeps
    // the model database from being made.
    for (const QString& path : {model, history})
    {
        if (QFileInfo::exists(path))
        {
            CPrompter::Message(
                QStringLiteral("%1 already exists; init never overwrites a database.").arg(path),
                CPrompter::Icon::Warning);
            return false;
        }
    }
    QString error;
    if (!CModelDatabase::Create(model, &error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    if (!CHistoryDatabase::Create(history, &error))
    {
        // The history database failed, so only the model database exists at this point, and it is
        // the one removed.
        QFile::remove(model); // leave no half-made data folder behind
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    // EventTree is made last; if making it fails, the two databases just created stay in place.
    if (!CDataPaths::MakeFolder(CDataPaths::EventTreeDir(), &error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    CPrompter::Status(
        QStringLiteral("Created %1, %2 and %3").arg(model, history, CDataPaths::EventTreeDir()));
    return true;
}

bool CDataFolder::InitIfNew()
{
    // Either database on its own marks the folder as in use, and the call returns true without
    // checking the other database or EventTree.
    if (QFileInfo::exists(CDataPaths::ModelDatabasePath()) ||
        QFileInfo::exists(CDataPaths::HistoryDatabasePath()))
        return true;
    return Init();
}
