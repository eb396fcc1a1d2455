#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "common/DataPaths.h"
#include "model_edit/SystemOutline.h"

#include <QtTest>

namespace
{
// "label<parent label" per item, "label" for a version.
QStringList Shape(const QList<CSystemOutline::CItem>& outline)
{
    QStringList shape;
    for (const CSystemOutline::CItem& item : outline)
        shape << (item.Parent < 0 ? item.Label : item.Label + u'<' + outline.at(item.Parent).Label);
    return shape;
}
} // namespace

class TestSystemOutline : public QObject
{
    Q_OBJECT
private:
    struct CModel
    {
        int sys = 0;
        CSystemList versions;
    };
    // Brake: hazard H1, subsystem S1 (hazard H2, function F1 with hazard H3), subsystem S2.
    static CModel Build(CTestDatabases& db)
    {
        CModel m;
        m.sys = db.AddSystem("Brake");
        db.AddHazard(m.sys, "H1");
        const int s1 = db.AddSystem("S1", 1, 1, m.sys);
        db.AddHazard(s1, "H2");
        const int f1 = db.AddSystem("F1", 1, 2, s1);
        db.AddHazard(f1, "H3");
        db.AddSystem("S2", 1, 1, m.sys);
        db.Model().GetSystem(m.versions, m.sys);
        return m;
    }

private slots:
    // Each item is followed by its hazards, then by its subsystems and functions, depth-first.
    void hazardsFirstThenChildrenDepthFirst()
    {
        CTestDatabases db;
        CRecordingPrompter prompter;
        const CModel m = Build(db);
        const auto outline = CSystemOutline::Build(
            db.Model(), m.versions, {"children failed", CPrompter::Icon::Information});
        QCOMPARE(Shape(outline), QStringList({"Brake (Version = 1)", "H1<Brake (Version = 1)",
                                              "S1<Brake (Version = 1)", "H2<S1", "F1<S1", "H3<F1",
                                              "S2<Brake (Version = 1)"}));
        QList<CItemKind> kinds;
        for (const auto& item : outline)
            kinds << item.Kind;
        using K = CItemKind;
        QCOMPARE(kinds, QList<CItemKind>({K::System, K::Hazard, K::Subsystem, K::Hazard,
                                          K::Function, K::Hazard, K::Subsystem}));
        QVERIFY(prompter.entries.isEmpty());
    }

    // Subsystems nested thousands deep are read without recursion.
    void deepNesting()
    {
        CTestDatabases db;
        const int sys = db.AddSystem("Deep");
        int parent = sys;
        constexpr int Depth = 3000;
        QVERIFY(db.Model().BeginTransaction());
        for (int i = 0; i < Depth; ++i)
            parent = db.AddSystem(QString("S%1").arg(i), 1, 1, parent);
        QVERIFY(db.Model().CommitTransaction());
        CSystemList versions;
        QVERIFY(db.Model().GetSystem(versions, sys));
        const auto outline =
            CSystemOutline::Build(db.Model(), versions, {"failed", CPrompter::Icon::Information});
        QCOMPARE(outline.size(), Depth + 1);
        QCOMPARE(outline.last().Label, QString("S%1").arg(Depth - 1));
        QCOMPARE(outline.last().Parent, Depth - 1);
    }

    // A version whose rows cannot all be read shows its own item only, never part of its
    // parts or hazards, and says so after the store's message.
    void unreadableVersion_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("hazards") << "Hazard";
        QTest::newRow("parts") << "System";
    }
    void unreadableVersion()
    {
        QFETCH(QString, table);
        CTestDatabases db;
        const CModel m = Build(db);
        QVERIFY(CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                        "ALTER TABLE " + table + " RENAME TO Gone"));
        CRecordingPrompter prompter;
        const auto outline = CSystemOutline::Build(db.Model(), m.versions,
                                                   {"version failed", CPrompter::Icon::Warning});
        QCOMPARE(Shape(outline), QStringList{"Brake (Version = 1)"});
        const QStringList said = prompter.Messages();
        QVERIFY2(said.size() >= 2 && said.last() == "version failed", qPrintable(said.join('\n')));
        QVERIFY(said.first() != "version failed"); // the store's own message first
    }
};

QTEST_GUILESS_MAIN(TestSystemOutline)
#include "tst_SystemOutline.moc"
