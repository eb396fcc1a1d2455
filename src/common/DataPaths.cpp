/*
 * Holds the data root and the database server URL in function-local statics that every getter
 * reads, and builds each file path by joining the root with a fixed relative path. A non-empty
 * server URL replaces both database files as the store locations, while pictures, reports and help
 * still use the folders.
 */
#include "common/DataPaths.h"

#include "BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
QString& RootRef()
{
    // The static is made on first use, so any caller sees the default "." (the working folder)
    // even before SetRoot runs.
    static QString root = QStringLiteral(".");
    return root;
}

bool& RootChosenRef()
{
    static bool chosen = false;
    return chosen;
}

QString Under(const QString& relative)
{
    // QDir::filePath joins the relative path onto the root: a root of /srv/q gives
    // /srv/q/Data/Quillon.mdb.
    return QDir(RootRef()).filePath(relative);
}
} // namespace

void CDataPaths::SetRoot(const QString& root)
{
    // An empty root resets to the working folder and counts as not chosen, so SetRoot("") undoes
    // an earlier --data.
    RootRef() = root.isEmpty() ? QStringLiteral(".") : root;
    RootChosenRef() = !root.isEmpty();
}

bool CDataPaths::RootChosen()
{
    return RootChosenRef();
}

QString CDataPaths::Root()
{
    return RootRef();
}

QString CDataPaths::DataDir()
{
    return Under(QStringLiteral("Data"));
}

QString CDataPaths::ModelDatabasePath()
{
    return Under(QStringLiteral("Data/Quillon.mdb"));
}

QString CDataPaths::HistoryDatabasePath()
{
    return Under(QStringLiteral("Data/QuillonHistory.mdb"));
}

QString CDataPaths::EventTreeDir()
{
    return Under(QStringLiteral("EventTree"));
}

QString CDataPaths::EventTreePicturePath(int hazardId)
{
    return Under(QStringLiteral("EventTree/%1.bmp").arg(hazardId));
}

QString CDataPaths::ReportsDir()
{
    return Under(QStringLiteral("Reports"));
}

bool CDataPaths::MakeFolder(const QString& folder, QString* error)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (QDir().mkpath(path))
        return true;
    // mkpath gives no reason: find the first part of the path that is there and say what
    // stands in the way.
    QString reason = QStringLiteral("the folder could not be made");
    // Going up from the full path, the first part that exists decides the reason: a file there, or
    // a folder without write permission; otherwise the general reason stays. The file system's
    // root itself is never examined.
    for (QFileInfo up(path); !up.isRoot(); up = QFileInfo(up.absolutePath()))
    {
        if (!up.exists())
            continue;
        if (!up.isDir())
            reason = QStringLiteral("%1 is a file, not a folder").arg(up.absoluteFilePath());
        else if (!up.isWritable())
            reason = QStringLiteral("no permission to write in %1").arg(up.absoluteFilePath());
        break;
    }
    if (error)
        *error = QStringLiteral("Cannot make the folder %1: %2").arg(path, reason);
    return false;
}

QString CDataPaths::UserDataDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral(QUILLON_USER_DATA_NAME));
}

QString CDataPaths::HelpDir()
{
    const QString fromEnv = qEnvironmentVariable("QUILLON_HELP_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath needs a running QCoreApplication; without one, the empty folder sends
    // HelpDirFor straight to the sources' help folder.
    return HelpDirFor(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QString());
}

QString CDataPaths::HelpDirFor(const QString& programDir)
{
    if (!programDir.isEmpty())
    {
        const QDir dir(programDir);
        // The installed location is tried before help/ beside the program, and the first one that
        // is a folder wins.
        for (const QString& candidate :
             {QStringLiteral(QUILLON_HELP_FROM_BIN), QStringLiteral("help")})
        {
            const QString path = QDir::cleanPath(dir.filePath(candidate));
            if (QFileInfo(path).isDir())
                return path;
        }
    }
    return QDir(QStringLiteral(QUILLON_SOURCE_DIR)).filePath(QStringLiteral("help"));
}

namespace
{
QString& ServerUrl()
{
    static QString url;
    return url;
}
} // namespace

void CDataPaths::SetDatabaseServer(const QString& url)
{
    ServerUrl() = url;
}

QString CDataPaths::DatabaseServer()
{
    return ServerUrl();
}

QString CDataPaths::ModelStoreLocation()
{
    // A single server URL serves both stores, so once it is set, both of them open there.
    return ServerUrl().isEmpty() ? ModelDatabasePath() : ServerUrl();
}

QString CDataPaths::HistoryStoreLocation()
{
    return ServerUrl().isEmpty() ? HistoryDatabasePath() : ServerUrl();
}
