#include "history/HistoryDatabase.h"
#include "model_store/ModelDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// quillon demo and init killed at points spread over their run: the data folder is then either
// complete or absent, and a later demo makes it.
class TestInterruptedInit : public QObject
{
    Q_OBJECT

    static QProcess* Start(QProcess& process, const QString& dir, const QString& command)
    {
        process.start(QUILLON_BINARY_DIR "/src/quillon", {"--data", dir, command});
        return &process;
    }

    // Complete: both databases open and hold the demonstration; absent: no database at all.
    static void CheckCompleteOrAbsent(const QString& dir, bool demo)
    {
        const QString model = dir + "/Data/Quillon.mdb";
        const QString history = dir + "/Data/QuillonHistory.mdb";
        const bool hasModel = QFileInfo::exists(model);
        QCOMPARE(QFileInfo::exists(history), hasModel);
        if (!hasModel)
            return;
        CModelDatabase store;
        QVERIFY(store.Open(model));
        CHistoryDatabase library;
        QVERIFY(library.Open(history));
        CAccidentHistoryReportInfoList types;
        QVERIFY(library.GetAccidentMasters(types));
        QCOMPARE(types.size(), demo ? 6 : 0);
    }

private slots:
    void killedPartWay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("demo") << "demo";
        QTest::newRow("init") << "init";
    }
    void killedPartWay()
    {
        QFETCH(QString, command);
        // How long an uninterrupted run takes, to spread the kills over it.
        QTemporaryDir whole;
        QElapsedTimer timer;
        timer.start();
        QProcess full;
        Start(full, whole.path(), command);
        QVERIFY(full.waitForFinished(60000));
        QCOMPARE(full.exitCode(), 0);
        const int duration = qMax(20, int(timer.elapsed()));

        for (int round = 0; round < 12; ++round)
        {
            QTemporaryDir dir;
            QProcess process;
            Start(process, dir.path(), command);
            QVERIFY(process.waitForStarted());
            // Kill points spread evenly over an uninterrupted run, and named when one fails.
            const int killAfter = duration * (round + 1) / 13;
            QThread::msleep(killAfter);
            process.kill();
            process.waitForFinished(10000);
            CheckCompleteOrAbsent(dir.path(), command == "demo");
            if (QTest::currentTestFailed())
            {
                qInfo("killed after %d ms of %d", killAfter, duration);
                return;
            }
            // Whatever was left, the folder can be made again or is already made.
            QProcess again;
            Start(again, dir.path(), "demo");
            QVERIFY(again.waitForFinished(60000));
            CheckCompleteOrAbsent(dir.path(), again.exitCode() == 0 || command == "demo");
            // What the killed run was building has gone with the next one.
            QCOMPARE(QDir(dir.path()).entryList({".quillon-new-*"}, QDir::Dirs | QDir::Hidden),
                     QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestInterruptedInit)
#include "tst_InterruptedInit.moc"
