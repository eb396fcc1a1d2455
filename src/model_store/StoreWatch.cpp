#include "model_store/StoreWatch.h"

#include "model_store/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <atomic>

CStoreWatch::CStoreWatch(QObject* parent) : QObject(parent)
{
    static std::atomic<int> counter{0};
    m_ConnectionName = QStringLiteral("quillon-watch-%1").arg(++counter);
}

CStoreWatch::~CStoreWatch()
{
    Stop();
}

bool CStoreWatch::Start(const QString& location)
{
    Stop();
    if (!CSqlDialect::IsServerAddress(location))
        return false;
    const auto dialect = CSqlDialect::For(location, 0);
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect->Driver(), m_ConnectionName);
    bool readOnly = false;
    QString reason;
    if (!dialect->Refusal(location).isEmpty() || !dialect->Open(db, location, readOnly, &reason) ||
        !db.driver()->subscribeToNotification(Channel))
    {
        db = QSqlDatabase();
        Stop();
        return false;
    }
    connect(db.driver(), &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource, const QVariant& payload)
            {
                qint64 session = 0;
                QString systems;
                if (name == Channel && Parse(payload.toString(), session, systems))
                    emit Changed(session, systems);
            });
    return true;
}

void CStoreWatch::Stop()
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

bool CStoreWatch::Parse(const QString& payload, qint64& session, QString& systems)
{
    const qsizetype colon = payload.indexOf(u':');
    bool ok = false;
    session = colon > 0 ? payload.left(colon).toLongLong(&ok) : 0;
    systems = ok ? payload.mid(colon + 1) : QString();
    return ok;
}
