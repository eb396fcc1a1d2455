/*
 * Checks CSystemTreeRemoval, which removes a top system with every row below it, and checks
 * CSystemNames::IsTaken. The model also holds a second system, Signal, whose rows must survive. It
 * also holds a subsystem and a hazard already in the Recover window, which must go with the rest.
 * Remaining ids are read straight from the SQLite file through a separate named connection. A
 * trigger that refuses a late delete shows that a failure part way leaves all three tables as they
 * were, with one message.
 */
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "model_edit/SystemNames.h"
#include "model_edit/SystemTreeRemoval.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

class TestSystemTreeRemoval : public QObject
{
    Q_OBJECT
private:
    // The ids left in a table, in order.
    static QList<int> Ids(const QString& table, const QString& column)
    {
        // Reads through its own connection named "ids", independent of the model's connection; if
        // the open fails, the list comes back empty.
        QList<int> ids;
        {
            // The connection lives in the inner block so its handle is destroyed before
            // removeDatabase runs. Qt warns when a connection still in use is removed.
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "ids");
            raw.setDatabaseName(CDataPaths::ModelDatabasePath());
            if (raw.open())
            {
                QSqlQuery q(raw);
                // Column and table are pasted in as text, so callers pass only the fixed names
                // used in this file.
                q.exec(QString("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
                while (q.next())
                    ids << q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("ids");
        return ids;
    }

    struct CModel
    {
        // Ids from Build: the Brake tree that is to be removed, and the Signal rows that must
        // survive it.
        int sys, sub, fn, hazard, deletedSub, deletedHazard;
        int keptSys, keptHazard, keptEvent;
    };
    static CModel Build(CTestDatabases& db)
    {
        // Signal's system, hazard and event are added first, so they are the only ids expected to
        // remain after Brake goes.
        CModel m{};
        m.keptSys = db.AddSystem("Signal");
        m.keptHazard = db.AddHazard(m.keptSys, "Kept");
        m.keptEvent = db.AddEvent(m.keptHazard, "Kept event", 0, 0);
        m.sys = db.AddSystem("Brake");
        m.hazard = db.AddHazard(m.sys, "Overspeed");
        db.AddEvent(db.AddEvent(m.hazard, "Root", 0, 0), "Crash", 0, 1, 1);
        m.sub = db.AddSystem("Onboard", 1, 1, m.sys);
        m.fn = db.AddSystem("Braking", 1, 2, m.sub);
        db.AddEvent(db.AddHazard(m.fn, "Late"), "Late root", 0, 0);
        // What sits in the Recover window goes too: nothing is left pointing at a removed row.
        m.deletedSub = db.AddSystem("Old part", 1, 1, m.sys);
        db.AddHazard(m.deletedSub, "Old hazard");
        db.Model().MarkSystemDeleted(m.deletedSub);
        m.deletedHazard = db.AddHazard(m.sub, "Withdrawn");
        db.AddEvent(m.deletedHazard, "Withdrawn root", 0, 0);
        db.Model().MarkHazardDeleted(m.deletedHazard);
        return m;
    }

private slots:
    // After removal the only ids left are Signal's. So every Brake row is gone, including those in
    // the Recover window, and no message is shown.
    void removesTheSystemAndEverythingBelowIt()
    {
        CRecordingPrompter prompter;
        CTestDatabases db;
        QVERIFY(db.IsValid());
        const CModel m = Build(db);
        QVERIFY(CSystemTreeRemoval(db.Model()).Remove(m.sys));
        QCOMPARE(Ids("System", "Sys_ID"), QList<int>{m.keptSys});
        QCOMPARE(Ids("Hazard", "Haz_ID"), QList<int>{m.keptHazard});
        QCOMPARE(Ids("Event", "Event_ID"), QList<int>{m.keptEvent});
        QVERIFY(prompter.entries.isEmpty());
    }

    void aFailureRemovesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("system") << "System";
        QTest::newRow("hazard") << "Hazard";
        QTest::newRow("event") << "Event";
    }
    void aFailureRemovesNothing()
    {
        QFETCH(QString, table);
        CRecordingPrompter prompter;
        CTestDatabases db;
        QVERIFY(db.IsValid());
        const CModel m = Build(db);
        const QList<int> systems = Ids("System", "Sys_ID");
        const QList<int> hazards = Ids("Hazard", "Haz_ID");
        const QList<int> events = Ids("Event", "Event_ID");
        // Each of the three tables starts with five rows here. The trigger refuses a delete only
        // once its table holds fewer than four, so the refusal comes after some of the removal has
        // already run. The ids must still match the lists read before.
        QVERIFY(CTestDatabases::RawExec(
            CDataPaths::ModelDatabasePath(),
            QString("CREATE TRIGGER refuse BEFORE DELETE ON %1 WHEN (SELECT COUNT(*) FROM %1) < "
                    "4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(table)));
        QVERIFY(!CSystemTreeRemoval(db.Model()).Remove(m.sys));
        QCOMPARE(prompter.Messages().size(), 1);
        QCOMPARE(Ids("System", "Sys_ID"), systems);
        QCOMPARE(Ids("Hazard", "Haz_ID"), hazards);
        QCOMPARE(Ids("Event", "Event_ID"), events);
    }

    // own says whether the check excludes Brake itself. A deleted top system's name still counts
    // as taken, while a subsystem's name does not. Names differing only in case are not taken.
    void namesInUse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("taken");
        QTest::newRow("free") << "Track" << false << false;
        QTest::newRow("another system") << "Signal" << false << true;
        QTest::newRow("in the Recover window") << "Retired" << false << true;
        QTest::newRow("the system itself") << "Brake" << true << false;
        QTest::newRow("only a subsystem's") << "Onboard" << false << false;
        QTest::newRow("other case") << "signal" << false << false;
    }
    void namesInUse()
    {
        QFETCH(QString, name);
        QFETCH(bool, own);
        QFETCH(bool, taken);
        CRecordingPrompter prompter;
        CTestDatabases db;
        QVERIFY(db.IsValid());
        db.AddSystem("Signal");
        const int brake = db.AddSystem("Brake");
        db.AddSystem("Onboard", 1, 1, brake);
        db.Model().MarkSystemDeleted(db.AddSystem("Retired"));
        // Starts opposite to the expected answer, so the comparison fails unless IsTaken writes
        // the flag.
        bool inUse = !taken;
        // With own, Brake's id is passed and its own name is not reported taken; otherwise 0 is
        // passed.
        QVERIFY(CSystemNames::IsTaken(db.Model(), name, own ? brake : 0, inUse));
        QCOMPARE(inUse, taken);
    }
};

QTEST_MAIN(TestSystemTreeRemoval)
#include "tst_SystemTreeRemoval.moc"
