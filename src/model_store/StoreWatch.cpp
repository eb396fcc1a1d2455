/*
 * Watches a database server for change announcements from other clients and reports them as Qt
 * signals. Start registers a uniquely named connection, subscribes it to Channel, and starts a
 * timer. Every tick, Check sends a round-trip query; once that fails, it marks the watch as lost,
 * closes the connection, and tries Listen again on each later tick until it succeeds and emits
 * Reconnected. Each notification on the channel is parsed into a session and system ids, and the
 * ids are turned into names on the same connection before Changed is emitted.
 */
#include "model_store/StoreWatch.h"

#include "model_store/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include <atomic>

namespace
{
// The names of the announced systems as they are now, read on the watch's own connection:
// joined by ", ", each once; those deleted for good since are left out.
QString NamesOf(const QString& connection, const QList<qint64>& ids)
{
    // With no ids there is no query, and the names are empty.
    if (ids.isEmpty())
        return {};
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    QSqlQuery query(QSqlDatabase::database(connection, false));
    QStringList names;
    // Only numbers parsed by Parse reach this text, so the IN list holds nothing but digits and
    // commas. A failed query yields an empty string.
    if (query.exec(QStringLiteral("SELECT DISTINCT sys_name FROM system WHERE sys_id IN (%1) "
                                  "ORDER BY 1")
                       .arg(numbers.join(u','))))
        while (query.next())
            names << query.value(0).toString();
    return names.join(QStringLiteral(", "));
}
} // namespace

CStoreWatch::CStoreWatch(QObject* parent) : QObject(parent), m_Check(new QTimer(this))
{
    // Each watch gets its own connection name, such as quillon-watch-1 and then quillon-watch-2,
    // so two watches never share a Qt connection.
    static std::atomic<int> counter{0};
    m_ConnectionName = QStringLiteral("quillon-watch-%1").arg(++counter);
    constexpr int CheckMs = 1000;
    m_Check->setInterval(CheckMs);
    connect(m_Check, &QTimer::timeout, this, &CStoreWatch::Check);
}

CStoreWatch::~CStoreWatch()
{
    Stop();
}

bool CStoreWatch::Start(const QString& location)
{
    // Stopping first closes any earlier connection, so Start can be called again with another
    // location.
    Stop();
    m_Lost = false;
    m_Location = location;
    // A location that is not a server address is refused before any connection is registered.
    if (!CSqlDialect::IsServerAddress(location) || !Listen())
    {
        m_Location.clear();
        return false;
    }
    m_Check->start();
    return true;
}

void CStoreWatch::SetCheckInterval(int ms)
{
    m_Check->setInterval(ms);
}

bool CStoreWatch::Listen()
{
    const auto dialect = CSqlDialect::For(m_Location, 0);
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect->Driver(), m_ConnectionName);
    bool readOnly = false;
    QString reason;
    // A refusal, a failed open or a failed subscription all end the same way: the connection is
    // dropped and Start reports false.
    if (!dialect->Refusal(m_Location).isEmpty() ||
        !dialect->Open(db, m_Location, readOnly, &reason) ||
        !db.driver()->subscribeToNotification(Channel))
    {
        // The local handle is released before Close, so that removeDatabase finds no copy of the
        // connection still in use.
        db = QSqlDatabase();
        Close();
        return false;
    }
    connect(db.driver(), &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource, const QVariant& payload)
            {
                qint64 session = 0;
                QList<qint64> systems;
                if (name == Channel && Parse(payload.toString(), session, systems))
                    emit Changed(session, NamesOf(m_ConnectionName, systems));
            });
    return true;
}

void CStoreWatch::Check()
{
    if (m_Location.isEmpty())
        return;
    // When the ping fails, the retry follows in the same tick rather than waiting for the next
    // one.
    if (!m_Lost)
    {
        // A round trip tells a connection the server has ended from a quiet one.
        QSqlQuery query(QSqlDatabase::database(m_ConnectionName, false));
        if (query.exec(QStringLiteral("SELECT 1")))
            return;
        m_Lost = true;
        Close();
    }
    if (!Listen())
        return; // tried again at the next check
    m_Lost = false;
    emit Reconnected();
}

void CStoreWatch::Stop()
{
    m_Check->stop();
    m_Location.clear();
    Close();
}

void CStoreWatch::Close()
{
    if (!QSqlDatabase::contains(m_ConnectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_ConnectionName, false);
        if (db.isOpen())
            db.driver()->unsubscribeFromNotification(Channel);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_ConnectionName);
}

bool CStoreWatch::Parse(const QString& payload, qint64& session, QList<qint64>& systems)
{
    // The session is the number before the first colon. For "17:4,x,9" the session is 17 and the
    // systems are 4 and 9; with no colon, or a colon first, the result is false. "17:" gives true
    // with no systems.
    const qsizetype colon = payload.indexOf(u':');
    bool ok = false;
    session = colon > 0 ? payload.left(colon).toLongLong(&ok) : 0;
    systems.clear();
    if (!ok)
        return false;
    // Anyone may announce on the channel: only numbers are taken from it.
    for (const QStringView part : QStringView(payload).mid(colon + 1).split(u','))
    {
        bool number = false;
        const qint64 id = part.toLongLong(&number);
        if (number)
            systems << id;
    }
    return true;
}
