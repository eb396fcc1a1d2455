#include "model_edit/DataFolder.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "history/HistoryDatabase.h"
#include "model_store/DatabaseConnection.h"
#include "model_store/ModelDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <signal.h>
#include <unistd.h>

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

const QString StagingPrefix = QStringLiteral(".quillon-new-");

QString SystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A staging folder is named after the process that makes it, so that one left by a process
// that was killed can be told from one still being filled by another.
bool IsStale(const QFileInfo& entry)
{
    const QString rest = entry.fileName().mid(StagingPrefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    bool numeric = false;
    const qint64 pid = dash > 0 ? rest.left(dash).toLongLong(&numeric) : 0;
    if (numeric && pid > 0)
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    // Named by an earlier version, without its maker: stale once nothing has touched it for a day.
    return entry.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
}

void RemoveStaleStaging(const QString& root)
{
    const QFileInfoList entries = QDir(root).entryInfoList(
        {StagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && IsStale(entry))
            QDir(entry.absoluteFilePath()).removeRecursively();
}

bool RenamePath(const QString& from, const QString& to, QString* reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = SystemReason();
    return false;
}

// Moves the finished databases from the staging root's Data/ to the real one: the whole folder
// in one rename when there is none yet; otherwise file by file, the model database last, as it
// is what makes a folder count as made.
bool Publish(const QString& stagingData, QString* error)
{
    const QString data = CDataPaths::DataDir();
    QString reason;
    if (!QFileInfo::exists(data))
    {
        if (RenamePath(stagingData, data, &reason))
            return true;
        *error = QStringLiteral("Cannot move the new databases to %1: %2").arg(data, reason);
        return false;
    }
    for (const QString& path : {CDataPaths::HistoryDatabasePath(), CDataPaths::ModelDatabasePath()})
    {
        const QString name = QFileInfo(path).fileName();
        if (!RenamePath(QDir(stagingData).filePath(name), path, &reason))
        {
            *error = QStringLiteral("Cannot move the new database to %1: %2").arg(path, reason);
            return false;
        }
    }
    return true;
}
} // namespace

bool CDataFolder::InitServer(const std::function<bool()>& fill)
{
    const QString server = CDataPaths::DatabaseServer();
    // The pictures' folder only in a data folder that was named: a server's user may work
    // anywhere, and the pictures' folder is made when the first picture is saved.
    const bool folder = CDataPaths::RootChosen();
    QString error;
    if (!CDatabaseConnection::CreateDatabase(
            server, CModelDatabase::SchemaStatements() + CHistoryDatabase::SchemaStatements(),
            &error) ||
        (folder && !CDataPaths::MakeFolder(CDataPaths::EventTreeDir(), &error)))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    if (fill && !fill())
        return false;
    const QString created =
        QStringLiteral("Created the tables in %1").arg(CModelDatabase::ServerName(server));
    CPrompter::Status(folder ? created + QStringLiteral(", and ") + CDataPaths::EventTreeDir()
                             : created);
    return true;
}

bool CDataFolder::Init(const std::function<bool()>& fill)
{
    if (!CDataPaths::DatabaseServer().isEmpty())
        return InitServer(fill);
    const QString model = CDataPaths::ModelDatabasePath();
    const QString history = CDataPaths::HistoryDatabasePath();
    // Also when the folder is made already: a run killed after its move leaves its staging
    // folder behind.
    RemoveStaleStaging(CDataPaths::Root());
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
    // A folder made here for nothing (a full disk, a fill that failed) goes again; rmdir takes
    // only an empty one.
    const bool rootExisted = QFileInfo::exists(CDataPaths::Root());
    auto removeNewRoot = qScopeGuard(
        [&]
        {
            if (!rootExisted)
                QDir().rmdir(CDataPaths::Root());
        });
    if (!CDataPaths::MakeFolder(CDataPaths::Root(), &error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return false;
    }
    QTemporaryDir staging(
        QDir(CDataPaths::Root())
            .filePath(StagingPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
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
    removeNewRoot.dismiss();
    CPrompter::Status(
        QStringLiteral("Created %1, %2 and %3").arg(model, history, CDataPaths::EventTreeDir()));
    return true;
}

bool CDataFolder::InitIfNew()
{
    // A server's database is made once, by whoever sets it up (quillon init).
    if (!CDataPaths::DatabaseServer().isEmpty())
        return true;
    if (QFileInfo::exists(CDataPaths::ModelDatabasePath()) ||
        QFileInfo::exists(CDataPaths::HistoryDatabasePath()))
        return true;
    return Init();
}
