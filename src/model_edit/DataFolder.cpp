#include "model_edit/DataFolder.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{
// Points CDataPaths at another root while it lives.
class CRootSwitch
{
public:
    explicit CRootSwitch(const QString& root) : m_Previous(CDataPaths::Root())
    {
        CDataPaths::SetRoot(root);
    }
    ~CRootSwitch() { CDataPaths::SetRoot(m_Previous); }
    CRootSwitch(const CRootSwitch&) = delete;
    CRootSwitch& operator=(const CRootSwitch&) = delete;

private:
    QString m_Previous;
};

// Moves the finished databases from the staging root's Data/ to the real one: the whole folder
// in one rename when there is none yet; otherwise file by file, the model database last, as it
// is what makes a folder count as made.
bool Publish(const QString& stagingData, QString* error)
{
    const QString data = CDataPaths::DataDir();
    if (!QFileInfo::exists(data))
    {
        if (QDir().rename(stagingData, data))
            return true;
        *error = QStringLiteral("Cannot move the new databases to %1.").arg(data);
        return false;
    }
    for (const QString& path : {CDataPaths::HistoryDatabasePath(), CDataPaths::ModelDatabasePath()})
    {
        const QString name = QFileInfo(path).fileName();
        if (!QFile::rename(QDir(stagingData).filePath(name), path))
        {
            *error = QStringLiteral("Cannot move the new database to %1.").arg(path);
            return false;
        }
    }
    return true;
}
} // namespace

bool CDataFolder::Init(const std::function<bool()>& fill)
{
    const QString model = CDataPaths::ModelDatabasePath();
    const QString history = CDataPaths::HistoryDatabasePath();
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
    if (!CDataPaths::MakeFolder(CDataPaths::Root(), &error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    QTemporaryDir staging(QDir(CDataPaths::Root()).filePath(QStringLiteral(".quillon-new-XXXXXX")));
    if (!staging.isValid())
    {
        CPrompter::Message(QStringLiteral("Cannot create a folder in %1: %2")
                               .arg(CDataPaths::Root(), staging.errorString()),
                           CPrompter::Icon::Error);
        return false;
    }
    QString stagingData;
    {
        const CRootSwitch toStaging(staging.path());
        stagingData = CDataPaths::DataDir();
        if (!CModelDatabase::Create(CDataPaths::ModelDatabasePath(), &error) ||
            !CHistoryDatabase::Create(CDataPaths::HistoryDatabasePath(), &error))
        {
            CPrompter::Message(error, CPrompter::Icon::Error);
            return false;
        }
        if (fill && !fill())
            return false;
    }
    if (!Publish(stagingData, &error) ||
        !CDataPaths::MakeFolder(CDataPaths::EventTreeDir(), &error))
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
    if (QFileInfo::exists(CDataPaths::ModelDatabasePath()) ||
        QFileInfo::exists(CDataPaths::HistoryDatabasePath()))
        return true;
    return Init();
}
