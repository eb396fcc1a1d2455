/*
 * Exercises the event tree diagram view through a fixture that sets up a test database, an
 * application and a view on one hazard, then grows event chains with the model builder. Each test
 * builds the diagram, then checks scroll ranges, painted pixels, the picture file written while
 * painting, the context menu and key paging. Painting is driven by grabbing the viewport, so each
 * check on drawn pixels or on the written picture follows a call to Shown. Session flags such as
 * valid results are set around a repaint and set back to false afterwards.
 */
#include "event_tree_views/EventTreeDiagram.h"
#include "event_tree_views/ui/EventTreeView.h"
#include "shell/QuillonToolSetApp.h"

#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/DesktopOpener.h"
#include "common/HelpLauncher.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

namespace
{
// The diagram view alone on a hazard with a hand-built tree, at a fixed size.
struct CViewFixture
{
    // Tests read its Messages() and entries to check that nothing was shown to the user.
    CRecordingPrompter prompter;
    CTestDatabases db;
    CQuillonToolSetApp app;
    std::unique_ptr<CEventTreeView> view;
    // Ids of the built system and hazard; both stay 0 when setup fails, which each test's first
    // QVERIFY catches.
    int sys = 0, hazard = 0;

    CViewFixture()
    {
        // On a bad database or a failed init the constructor stops early, leaving view null and
        // hazard 0.
        if (!db.IsValid() || !app.InitDatabases())
            return;
        view = std::make_unique<CEventTreeView>(app);
        // A fixed size makes the scroll maxima checked in the tests depend only on the tree drawn.
        view->resize(320, 240);
        CModelBuilder b(db.Model());
        sys = b.System("Brake");
        hazard = b.Hazard(sys, "Overspeed", 1e-3, 1);
        // The view builds for the session's current hazard, so it is set before any BuildDiagram
        // call.
        app.m_Session.SetCurrentHazardId(hazard);
        app.m_Session.SetCurrentHazardName("Overspeed");
    }

    // A chain of `depth` events, each with an accident on Yes and the next event on No.
    void Chain(int depth)
    {
        CModelBuilder b(db.Model());
        // Parent 0 with the Root branch places the first event at the root, and each later event
        // hangs on the previous one's No branch: Chain(2) gives Event 1 with Accident 1 on Yes,
        // then Event 2 on Event 1's No with Accident 2 on its Yes, leaving Event 2's No empty.
        int parent = 0, branch = ParentAction::Root;
        for (int i = 1; i <= depth; ++i)
        {
            const int event = b.Event(sys, hazard, parent, branch, QString("Event %1").arg(i), 0.5);
            b.Accident(sys, hazard, event, ParentAction::Yes, QString("Accident %1").arg(i), 1, 1);
            parent = event;
            branch = ParentAction::No;
        }
    }

    // Grabbing the viewport makes it paint, so this call is also what triggers the picture file
    // write tested below.
    QImage Shown() const { return view->viewport()->grab().toImage(); }
};

// Counts pixels that are not exactly white; 0 means the viewport showed nothing drawn.
int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                ++count;
    return count;
}
} // namespace

class TestEventTreeView : public QObject
{
    Q_OBJECT

private slots:
    void scrollRangeGrowsWithTheTree()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        f.Chain(1);
        f.view->BuildDiagram();
        QCOMPARE(f.view->BuiltHazardId(), f.hazard);
        const QSize small = f.view->ContentSize();
        QVERIFY(!small.isEmpty());
        // The content is expected to be the diagram's extent plus 80 across and 170 down.
        QCOMPARE(small,
                 QSize(f.view->Diagram().Extent().x() + 80, f.view->Diagram().Extent().y() + 170));

        // Scrolled away, then a deeper tree: wider and taller, and back at the top left.
        f.view->horizontalScrollBar()->setValue(f.view->horizontalScrollBar()->maximum());
        // Rebuilding after the model grew must reset both scroll bars to 0, even though horizontal
        // was left at its maximum.
        f.Chain(4);
        f.view->BuildDiagram();
        const QSize deep = f.view->ContentSize();
        QVERIFY(deep.width() > small.width());
        QVERIFY(deep.height() > small.height());
        QScrollBar* h = f.view->horizontalScrollBar();
        QScrollBar* v = f.view->verticalScrollBar();
        QCOMPARE(h->value(), 0);
        QCOMPARE(v->value(), 0);
        // Each maximum is the content size less the viewport size, e.g. content 500 wide in a
        // viewport 300 wide gives 200.
        QCOMPARE(h->maximum(), deep.width() - f.view->viewport()->width());
        QCOMPARE(v->maximum(), deep.height() - f.view->viewport()->height());
        QCOMPARE(h->singleStep(), 20);
        QCOMPARE(v->pageStep(), 50);
    }

    void paintsTheDiagramAndClears()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        // Before any build the viewport is all white.
        QCOMPARE(NonWhitePixels(f.Shown()), 0);
        f.Chain(1);
        f.view->BuildDiagram();
        const QImage drawn = f.Shown();
        QVERIFY(NonWhitePixels(drawn) > 0);
        // Scrolling moves the picture.
        f.view->resize(120, 90);
        // At 120 by 90 the one-event tree no longer fits, giving a horizontal range to scroll.
        QVERIFY(f.view->horizontalScrollBar()->maximum() > 0);
        const QImage before = f.Shown();
        f.view->horizontalScrollBar()->setValue(40);
        QVERIFY(f.Shown() != before);

        // Clearing drops the built hazard, the content size and the scroll range, and the next
        // paint is blank.
        f.view->ClearDiagram();
        QCOMPARE(f.view->BuiltHazardId(), 0);
        QVERIFY(f.view->ContentSize().isEmpty());
        QCOMPARE(f.view->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(NonWhitePixels(f.Shown()), 0);
    }

    void safeEndsAfterARun()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        f.Chain(1); // the No branch of the event stays empty: a safe end after a run
        f.app.m_Session.SetResultsValid(false);
        f.view->resize(800, 400);
        f.view->BuildDiagram();
        const QImage before = f.Shown();
        // With valid results, a repaint without a rebuild must draw extra marks at the empty
        // branch's end, giving more non-white pixels.
        f.app.m_Session.SetResultsValid(true);
        f.view->RepaintDiagram();
        const QImage after = f.Shown();
        f.app.m_Session.SetResultsValid(false);
        QVERIFY(NonWhitePixels(after) > NonWhitePixels(before));
    }

    void standardHazardShowsNothing()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        CModelBuilder b(f.db.Model());
        // A hazard made with the trailing true argument becomes current; building for it leaves
        // the view empty with built id 0.
        f.app.m_Session.SetCurrentHazardId(b.Hazard(f.sys, "Brake failure", 0.5, 1, true));
        f.view->BuildDiagram();
        QCOMPARE(f.view->BuiltHazardId(), 0);
        QVERIFY(f.view->ContentSize().isEmpty());
        QCOMPARE(NonWhitePixels(f.Shown()), 0);
    }

    void thePictureIsWrittenOnlyWhenUnscrolled()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        f.Chain(4);
        f.view->BuildDiagram();
        const QString path = CDataPaths::EventTreePicturePath(f.hazard);
        // Removed first so the existence checks only see a write made by this test.
        QFile::remove(path);
        // Scrolled down by 60, a paint must not write the picture.
        f.view->verticalScrollBar()->setValue(60);
        f.Shown();
        QVERIFY(!QFile::exists(path));
        QCOMPARE(f.view->PicturesWritten(), 0);

        f.view->verticalScrollBar()->setValue(0);
        f.Shown();
        QVERIFY(QFile::exists(path));
        // The written file has the size of the diagram's full render, not of the viewport.
        QCOMPARE(QImage(path).size(), f.view->Diagram().Render().size());
        // The same drawing is not written again at every painting; a run's safe ends are.
        f.Shown();
        // Painting the unchanged drawing again keeps the count at 1; after results become valid
        // and the diagram is repainted, the next paint writes once more, giving 2.
        QCOMPARE(f.view->PicturesWritten(), 1);
        f.app.m_Session.SetResultsValid(true);
        f.view->RepaintDiagram();
        f.Shown();
        f.app.m_Session.SetResultsValid(false);
        QCOMPARE(f.view->PicturesWritten(), 2);
        QVERIFY(f.prompter.Messages().isEmpty());
    }

    void withoutItsFolderThereIsNoPictureAndNoMessage()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        f.Chain(1);
        // With the event tree folder gone, building and painting must neither write the picture
        // nor recreate the folder, and must show the user nothing.
        QVERIFY(QDir(CDataPaths::EventTreeDir()).removeRecursively());
        f.view->BuildDiagram();
        f.Shown();
        QVERIFY(!QFile::exists(CDataPaths::EventTreePicturePath(f.hazard)));
        QVERIFY(!QDir(CDataPaths::EventTreeDir()).exists());
        QVERIFY(f.prompter.entries.isEmpty());
    }

    void openWithPaintScrollsBackAndOpensThePicture()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        // With no diagram built there is no menu, and context help points to the main window page.
        QVERIFY(!f.view->CreateContextMenu(nullptr)); // nothing drawn, no menu
        QCOMPARE(QFileInfo(CHelpLauncher::PageOf(f.view->OnContextHelp())).fileName(),
                 QString("MAIN WINDOW.html"));
        f.Chain(4);
        f.view->BuildDiagram();
        QList<QUrl> opened;
        // Replaces the desktop opener so the test records URLs instead of launching a program; it
        // is set back to empty right after the trigger.
        CDesktopOpener::SetOpener(
            [&](const QUrl& url)
            {
                opened << url;
                return true;
            });
        // Scrolled first so the test can see that Open with Paint scrolls back to 0 before the
        // picture is written and opened.
        f.view->horizontalScrollBar()->setValue(40);
        std::unique_ptr<QMenu> menu(f.view->CreateContextMenu(nullptr));
        QVERIFY(menu);
        QAction* openWith = menu->actions().value(0);
        QVERIFY(openWith && openWith->menu());
        QCOMPARE(openWith->text().remove('&'), QString("Open with"));
        QAction* paint = openWith->menu()->actions().value(0);
        QCOMPARE(paint->text().remove('&'), QString("Paint"));
        QCOMPARE(paint->data().toInt(), int(CommandId::OpenWithPaint));
        paint->trigger();
        CDesktopOpener::SetOpener({});
        QCOMPARE(f.view->horizontalScrollBar()->value(), 0);
        QCOMPARE(opened,
                 QList<QUrl>{QUrl::fromLocalFile(CDataPaths::EventTreePicturePath(f.hazard))});
        QVERIFY(QFile::exists(CDataPaths::EventTreePicturePath(f.hazard)));
        // Once a diagram is built, context help points to the event tree view page.
        QCOMPARE(QFileInfo(CHelpLauncher::PageOf(f.view->OnContextHelp())).fileName(),
                 QString("EVENT TREE VIEW.html"));
    }

    void pageDownGoesFurtherThanPageUp()
    {
        CViewFixture f;
        QVERIFY(f.view && f.hazard);
        // Five events make the content tall enough that the maximum exceeds 400, so none of the
        // steps below is clamped.
        f.Chain(5);
        f.view->BuildDiagram();
        QScrollBar* bar = f.view->verticalScrollBar();
        QVERIFY(bar->maximum() > 400);
        // PageDown moves 200 and PageUp only 50 back, so 0 goes to 200 then 150; the bar's own
        // page-add also moves 200, to 350, although pageStep reads 50.
        QTest::keyClick(f.view.get(), Qt::Key_PageDown);
        QCOMPARE(bar->value(), 200);
        QTest::keyClick(f.view.get(), Qt::Key_PageUp);
        QCOMPARE(bar->value(), 150);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), 350);
        // Ten short of the end, a page-add stops at the maximum instead of passing it.
        bar->setValue(bar->maximum() - 10);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), bar->maximum());
    }
};

QTEST_MAIN(TestEventTreeView)
#include "tst_EventTreeView.moc"
