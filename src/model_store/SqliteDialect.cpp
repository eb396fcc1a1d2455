#include "model_store/SqliteDialect.h"

#include "model_store/SchemaLadder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace
{
// SQLite URI: the path must not let '?', '#' or '%' be read as URI syntax.
QString UriFor(const QString& path, const QString& parameters)
{
    QString p = QFileInfo(path).absoluteFilePath();
    p.replace(u'%', QStringLiteral("%25"));
    p.replace(u'?', QStringLiteral("%3f"));
    p.replace(u'#', QStringLiteral("%23"));
    return QStringLiteral("file:") + p + u'?' + parameters;
}

// SQLite writes beside the file too (its -wal and -shm files), so the folder must be writable.
bool MayWrite(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

// Whether the disk holding the file has less room than SQLite needs beside it to open it for
// writing (its shared-memory file alone takes 32 KiB): a full disk.
bool DiskFull(const QString& path)
{
    constexpr qint64 Room = qint64(1) << 20;
    struct statvfs disk
    {
    };
    return ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &disk) == 0 &&
           qint64(disk.f_bavail) * qint64(disk.f_frsize) < Room;
}

// The pragmas also prove the file is a database: SQLite reads it lazily.
bool SetUp(QSqlDatabase& db, bool readOnly, const QStringList& setUp, QString* reason)
{
    QSqlQuery query(db);
    bool ok = true;
    for (const QString& statement :
         readOnly ? QStringList{QStringLiteral("SELECT count(*) FROM sqlite_master")} : setUp)
        ok = ok && query.exec(statement);
    if (!ok)
        *reason = query.lastError().text();
    return ok;
}
} // namespace

QString CSqliteDialect::Driver() const
{
    return QStringLiteral("QSQLITE");
}

QString CSqliteDialect::PlaceName(const QString& location) const
{
    return location;
}

QString CSqliteDialect::Refusal(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist.").arg(path);
    // Opening a FIFO or a device would wait for a writer that never comes.
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &status) != 0)
        return QStringLiteral("%1 cannot be read: %2")
            .arg(path, QString::fromLocal8Bit(strerror(errno)));
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is a folder, not a database.").arg(path);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("%1 is not a regular file, not a database.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
    const QByteArray header = file.read(16);
    if (header.isEmpty())
        return QStringLiteral("%1 is empty, not a database.").arg(path);
    if (header != QByteArray("SQLite format 3", 16))
        return QStringLiteral("%1 is not a database.").arg(path);
    return {};
}

bool CSqliteDialect::Open(QSqlDatabase& db, const QString& path, bool& readOnly,
                          QString* reason) const
{
    readOnly = !MayWrite(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    // A WAL file in a folder nobody may write cannot get its shared-memory file: read it as the
    // unchangeable file it then is. So too on a full disk, where SQLite cannot make it either.
    const QStringList readModes{QStringLiteral("mode=ro"), QStringLiteral("mode=ro&immutable=1")};
    QStringList modes = readOnly ? readModes : QStringList{QStringLiteral("mode=rw")};
    for (qsizetype i = 0; i < modes.size(); ++i)
    {
        db.setDatabaseName(UriFor(path, modes[i]));
        reason->clear();
        if (db.open() && SetUp(db, readOnly, SessionSetUp(), reason))
            return true;
        if (reason->isEmpty())
            *reason = db.lastError().text();
        db.close();
        if (!readOnly && DiskFull(path))
        {
            readOnly = true;
            modes += readModes;
        }
    }
    return false;
}

QString CSqliteDialect::ReadOnlyReason(const QString& path) const
{
    if (MayWrite(path) && DiskFull(path))
        return QStringLiteral("The disk holding %1 is full: the models can be read, run and "
                              "reported, but nothing can be written until there is room on it.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    return QStringLiteral("%1 is read-only: it can be read, run and reported, but nothing can be "
                          "written to it.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QStringList CSqliteDialect::SessionSetUp() const
{
    return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL")};
}

QStringList CSqliteDialect::Schema(const QStringList& sqliteSchema) const
{
    return CSchemaLadder::ForEngine(sqliteSchema, false);
}

QString CSqliteDialect::BoundText(const char* sql, const char*) const
{
    return QString::fromUtf8(sql);
}

CSqlStatement CSqliteDialect::TableCount(const QString& table) const
{
    return CSqlStatement("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ")
        .Text(table);
}

CSqlStatement CSqliteDialect::TableNames() const
{
    return CSqlStatement("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                         "'sqlite_%' ORDER BY name");
}

QString CSqliteDialect::BeginWrite() const
{
    // Deferred, a transaction that reads first cannot take the write lock later while another
    // connection writes: it would fail at once instead of waiting its turn.
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString CSqliteDialect::BeginRead() const
{
    return QStringLiteral("BEGIN");
}

CSqlStatement CSqliteDialect::TryWriteLock(int) const
{
    return {}; // BEGIN IMMEDIATE has taken it
}

CSqlStatement CSqliteDialect::CounterValue(const QString& table, const QString&) const
{
    return CSqlStatement("SELECT 0, coalesce((SELECT seq FROM sqlite_sequence WHERE name = ")
        .Text(table)
        .Sql("), 0)");
}

QList<CSqlStatement> CSqliteDialect::MoveCounter(const QString& table, const QString&,
                                                 qint64 value) const
{
    return {CSqlStatement("UPDATE sqlite_sequence SET seq = ")
                .Int(value)
                .Sql(" WHERE name = ")
                .Text(table)
                .Sql(" AND seq < ")
                .Int(value),
            CSqlStatement("INSERT INTO sqlite_sequence (name, seq) SELECT ")
                .Text(table)
                .Sql(", ")
                .Int(value)
                .Sql(" WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ")
                .Text(table)
                .Sql(")")};
}

CSqlStatement CSqliteDialect::NextIds(const QString& table, const QString& idColumn,
                                      int count) const
{
    // AUTOINCREMENT: above the highest identifier the table ever gave and the highest it holds.
    return CSqlStatement(
               "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ")
        .Int(count)
        .Sql(") SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ")
        .Text(table)
        .Sql("), 0), coalesce((SELECT max(" + idColumn + ") FROM " + table + "), 0)) + i FROM k")
        .Sql(count < 1 ? QStringLiteral(" WHERE 0") : QString());
}

QString CSqliteDialect::BoundRowsText(const char*, int, int) const
{
    return {};
}

QString CSqliteDialect::CopyInText(const char*) const
{
    return {};
}

QStringList CSqliteDialect::AfterBulkLoad(const QStringList&) const
{
    return {};
}

CSqlStatement CSqliteDialect::ChangeNotice() const
{
    return {};
}

QStringList CSqliteDialect::GrantStatements(const QString&, const QString&, bool) const
{
    return {}; // a file's rights are the file system's
}

CSqlStatement CSqliteDialect::GrantShortfall(const QString&, bool) const
{
    return {};
}

CSqlStatement CSqliteDialect::OwnsStore(const QString&) const
{
    return {};
}

bool CSqliteDialect::IsNameTaken(const QString& reason, const QString&) const
{
    return reason.contains(QLatin1String("UNIQUE constraint failed"));
}
