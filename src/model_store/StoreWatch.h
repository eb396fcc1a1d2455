#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Tells a window when another client has changed the models on the database server: every
// writing transaction of the model store announces, as it commits, the top systems it touched
// (PostgreSQL's NOTIFY); the watch listens on a connection of its own, so the window learns of
// a change the moment it is committed. When the server ends that connection (a restart, an
// administrator), the watch finds out within a second, connects again as soon as it can and
// says so, since changes made meanwhile were not announced to it. On SQLite files nothing
// announces a change: Start returns false there.
class CStoreWatch : public QObject
{
    Q_OBJECT

public:
    // The channel the model store announces its changes on.
    static inline const QString Channel = QStringLiteral("quillon_changes");

    explicit CStoreWatch(QObject* parent = nullptr);
    ~CStoreWatch() override;

    // Listens to the server at location (a connection URI); false for a file or when the
    // server cannot be reached (nothing shown: the watch is an extra).
    bool Start(const QString& location);
    void Stop();
    // How often the connection is looked at (and, once lost, tried again); one second unless
    // set.
    void SetCheckInterval(int ms);

    // The announcement of one commit: the writing session and the systems' identifiers (only
    // the numbers it holds).
    static bool Parse(const QString& payload, qint64& session, QList<qint64>& systems);

signals:
    // Another session committed a change to these systems (names joined by ", "; empty when
    // the change touched no live system row, such as a row deleted for good).
    void Changed(qint64 session, const QString& systems);
    // The connection was lost and is listening again: what changed meanwhile was not told.
    void Reconnected();

private:
    bool Listen();
    void Check();
    void Close();

    QString m_ConnectionName;
    QString m_Location;
    QTimer* m_Check = nullptr;
    bool m_Lost = false;
};
