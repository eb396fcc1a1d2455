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
            db.Model(), m.versions, {"children failed", CPrompter::Icon::Information, QString()});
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
        const auto outline = CSystemOutline::Build(
            db.Model(), versions, {"failed", CPrompter::Icon::Information, QString()});
        QCOMPARE(outline.size(), Depth + 1);
        QCOMPARE(outline.last().Label, QString("S%1").arg(Depth - 1));
        QCOMPARE(outline.last().Parent, Depth - 1);
    }

    // Hazards that cannot be read: silent for a version; for a subsystem either silent (the
    // wizard's page) or said once, leaving out its children and later siblings (the tree).
    void unreadableHazards_data()
    {
        QTest::addColumn<QString>("childHazardsFailed");
        QTest::addColumn<QStringList>("shape");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("silent") << QString()
                                << QStringList({"Brake (Version = 1)", "S1<Brake (Version = 1)",
                                                "F1<S1", "S2<Brake (Version = 1)"})
                                << QStringList();
        QTest::newRow("said") << "Unable to retrieve Hazard details."
                              << QStringList({"Brake (Version = 1)", "S1<Brake (Version = 1)"})
                              << QStringList({"Unable to retrieve Hazard details."});
    }
    void unreadableHazards()
    {
        QFETCH(QString, childHazardsFailed);
        QFETCH(QStringList, shape);
        QFETCH(QStringList, messages);
        CTestDatabases db;
        const CModel m = Build(db);
        QVERIFY(CTestDatabases::RawExec(CDataPaths::ModelDatabasePath(),
                                        "ALTER TABLE Hazard RENAME TO HazardGone"));
        CRecordingPrompter prompter;
        const auto outline = CSystemOutline::Build(
            db.Model(), m.versions,
            {"children failed", CPrompter::Icon::Warning, childHazardsFailed});
        QCOMPARE(Shape(outline), shape);
        // The store says why first; the outline's own text follows.
        QStringList said = prompter.Messages();
        said.removeIf([](const QString& text)
                      { return text != "Unable to retrieve Hazard details."; });
        QCOMPARE(said, messages);
    }
};

QTEST_GUILESS_MAIN(TestSystemOutline)
#include "tst_SystemOutline.moc"
