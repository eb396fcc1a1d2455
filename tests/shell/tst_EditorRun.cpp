#include "EditorFixture.h"
#include "QuillonProcess.h"

#include "event_tree_views/EventTreeDiagram.h"
#include "event_tree_views/ui/EventTreeView.h"

#include <QtTest>

namespace
{
// One node of the test tree: under `parent` (empty: the hazard) on its Yes or No branch.
struct CNodeSpec
{
    QString parent;
    bool yes;
    bool accident;
    QString name;
    QString mantissa; // p of an event, N of an accident
    QString exponent;
    QString cost;
};

// Events four deep, accidents at several depths on Yes and No branches, two empty branches.
const QList<CNodeSpec> Tree = {
    {"", true, false, "Signal passed at danger", "0.1", "", ""},
    {"Signal passed at danger", true, false, "Driver brakes late", "2", "-1", ""},
    {"Driver brakes late", true, true, "Low speed collision", "3.5", "-2", "125000"},
    {"Driver brakes late", false, false, "Overlap clear", "0.3", "", ""},
    {"Overlap clear", true, false, "Train ahead moving", "4", "-01", ""},
    {"Train ahead moving", true, true, "High speed collision", "1", "", "9500000.5"},
    {"Overlap clear", false, true, "Derailment at points", "7.25", "-3", "40000"},
    {"Signal passed at danger", false, false, "Protection intervenes", "0.5", "", ""},
    {"Protection intervenes", false, true, "Buffer stop impact", "2", "+00", "1500"},
};

QString Quillon(const QString& dataDir, const QString& system)
{
    const CProgramRun run =
        CQuillonProcess::Run({"--data", dataDir, "run", system, "--format", "json"});
    if (run.exitCode != 0)
        return QString("failed: ") + run.err;
    return QString(run.out).replace(system, "SYSTEM");
}
} // namespace

class TestEditorRun : public QObject
{
    Q_OBJECT
private slots:
    void aTreeEnteredInTheEditorRunsAsTheSameTreeWrittenDirectly()
    {
        CEditorFixture f;
        QVERIFY(f.ready);

        // Written directly, as the demo writes its trees.
        CModelBuilder b(f.db.Model());
        const int written = b.System("Written");
        const int writtenHazard = b.Hazard(written, "Overspeed", 1e-3, 2);
        QMap<QString, int> ids;
        for (const CNodeSpec& n : Tree)
        {
            const int parent = ids.value(n.parent);
            const int branch = n.parent.isEmpty() ? int(ParentAction::Root)
                                                  : (n.yes ? ParentAction::Yes : ParentAction::No);
            const double value = JoinScientific(n.mantissa, n.exponent);
            ids[n.name] = n.accident
                              ? b.Accident(written, writtenHazard, parent, branch, n.name, value,
                                           n.cost.toFloat())
                              : b.Event(written, writtenHazard, parent, branch, n.name, value);
            QVERIFY(ids[n.name]);
        }

        // Entered through the editor and its forms.
        QVERIFY(f.OpenHazard("Entered"));
        for (const CNodeSpec& n : Tree)
        {
            QTreeWidgetItem* under =
                n.parent.isEmpty() ? f.Editor().topLevelItem(0) : f.Branch(n.parent, n.yes);
            QVERIFY2(under, qPrintable(n.name));
            if (n.accident)
                QVERIFY(f.AddAccident(under, n.name, n.cost, n.mantissa, n.exponent));
            else
                QVERIFY(f.AddEvent(under, n.name, n.mantissa, n.exponent));
        }
        QVERIFY(f.prompter.Messages().isEmpty());

        const QString entered = Quillon(f.db.Root(), "Entered");
        QVERIFY2(entered.contains("High speed collision"), qPrintable(entered));
        QCOMPARE(entered, Quillon(f.db.Root(), "Written"));

        // And the editor and the diagram show the probabilities the run counts.
        f.Run();
        QStringList editorAccidents;
        for (QTreeWidgetItemIterator it(&f.Editor()); *it; ++it)
        {
            // The diagram labels an accident "name (p)", the editor "name (prob=p)".
            if (CDrawEventTreeView::KindOf(*it) == CItemKind::Accident)
                editorAccidents << (*it)->text(0).replace("(prob=", "(");
            if (CDrawEventTreeView::KindOf(*it) == CItemKind::SafeEnd)
                editorAccidents << (*it)->text(0);
        }
        QStringList drawn = f.app.m_pDiagramView->Diagram().ItemLabels().filter("(");
        editorAccidents.sort();
        drawn.sort();
        QCOMPARE(editorAccidents, drawn);
        QCOMPARE(editorAccidents.filter("SafeState").size(), 2);
    }
};

QTEST_MAIN(TestEditorRun)
#include "tst_EditorRun.moc"
