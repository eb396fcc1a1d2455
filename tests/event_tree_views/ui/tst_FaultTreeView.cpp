/*
 * Drives the fault tree view with a fixed two-tree model built by Rows, using key clicks, mouse
 * clicks, wheel events, context menus and picture saves. Each test gives the view rows and a tree
 * name through SetTree, then checks selection, the signals it emits, the zoom, the transfer page
 * shown and the layout's boxes. Helper functions turn a node's label into viewport coordinates and
 * read menus by their action texts. Picture tests count the status texts and messages a recording
 * prompter receives, and replace the save dialog's answer for the cancel case.
 */
#include "event_tree_views/ui/FaultTreeView.h"

#include "RecordingPrompter.h"
#include "common/ui/SaveFileDialog.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace
{
// Top (OR) over G1 (AND of A and B) and G2 (2 of A, C, D); Other's top G9 also takes D.
CFaultTreeRows Rows()
{
    // Builds one row; min is left 0 except for the 2-of-3 atleast gate, and every row gets
    // probability 0.01 and a description derived from its name so an edit can be spotted.
    auto node = [](const char* name, const char* kind, QStringList inputs = {}, int min = 0)
    {
        CFaultTreeRows::Node row;
        row.name = QString::fromLatin1(name);
        row.kind = QString::fromLatin1(kind);
        row.description = QStringLiteral("The description of ") + row.name;
        row.inputs = inputs;
        row.min = min;
        row.probability = 0.01;
        return row;
    };
    CFaultTreeRows rows;
    // Each tree names its top node in its last field; the third field is left empty.
    rows.trees << CFaultTreeRows::Tree{1, QStringLiteral("T"), QString(), QStringLiteral("Top")}
               << CFaultTreeRows::Tree{2, QStringLiteral("Other"), QString(), QStringLiteral("G9")};
    // A is an input of both G1 and G2, D is shared with the Other tree's G9, and E belongs to
    // Other only.
    rows.nodes << node("Top", "or", {QStringLiteral("G1"), QStringLiteral("G2")})
               << node("G1", "and", {QStringLiteral("A"), QStringLiteral("B")})
               << node("G2", "atleast",
                       {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}, 2)
               << node("G9", "or", {QStringLiteral("D"), QStringLiteral("E")}) << node("A", "basic")
               << node("B", "basic") << node("C", "basic") << node("D", "basic")
               << node("E", "basic");
    return rows;
}

void Key(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&widget, key, modifiers);
}

// Separators become "-" so a whole menu can be compared with one list of strings.
QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Matches the full text, mnemonic ampersands included, and returns null when no action has it.
QAction* Find(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
    {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QPoint Centre(const CFaultTreeView& view, const QString& name)
{
    // Takes the centre of the node's label box in layout units, scales it by the zoom and
    // subtracts the scroll offsets: a centre at (100, 40) with zoom 1.25 and horizontal scroll 30
    // lands at (95, 50) in the viewport.
    const QRect label = view.Layout().Boxes()[size_t(view.Layout().IndexOf(name))].Label;
    return QPoint(int(label.center().x() * view.Zoom()) - view.horizontalScrollBar()->value(),
                  int(label.center().y() * view.Zoom()) - view.verticalScrollBar()->value());
}
} // namespace

class TestFaultTreeView : public QObject
{
    Q_OBJECT

private slots:
    // The keyboard alone reaches every node: arrows, Enter on a transfer and Backspace.
    void keyboard()
    {
        CFaultTreeView view;
        view.resize(700, 500);
        view.show();
        view.SetTree(Rows(), QStringLiteral("T"));
        // Spies on both signals so the counts below show which moves emitted what.
        QSignalSpy selected(&view, &CFaultTreeView::NodeSelected);
        QSignalSpy activated(&view, &CFaultTreeView::NodeActivated);
        QCOMPARE(view.SelectedNode(), QString());
        const struct
        {
            Qt::Key key;
            const char* node;
        } steps[] = {{Qt::Key_Down, "Top"}, {Qt::Key_Down, "G1"}, {Qt::Key_Down, "A"},
                     {Qt::Key_Right, "B"},  {Qt::Key_Right, "A"}, {Qt::Key_Right, "C"},
                     {Qt::Key_Up, "G2"},    {Qt::Key_Left, "G1"}, {Qt::Key_Up, "Top"},
                     {Qt::Key_Up, "Top"},   {Qt::Key_Home, "Top"}};
        for (const auto& step : steps)
        {
            Key(view, step.key);
            QCOMPARE(view.SelectedNode(), QString::fromLatin1(step.node));
        }
        // Of the eleven steps, the second Up at Top and the Home leave the selection unchanged,
        // giving nine signals.
        QCOMPARE(selected.count(), 9); // moves that changed nothing say nothing
        // The accessible description starts with the selected node's name and its gate kind.
        QVERIFY(view.accessibleDescription().startsWith(QStringLiteral("Top, OR gate")));
        Key(view, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        // takeFirst empties the spy, which is why the count after the transfer's Enter is compared
        // with 0.
        QCOMPARE(activated.takeFirst().at(0).toString(), QStringLiteral("Top"));

        // A gate drawn as a transfer: Enter opens its page, Backspace comes back to it.
        view.DrawAsTransfer(QStringLiteral("G2"), true);
        QVERIFY(view.SelectNode(QStringLiteral("G2")));
        // On a transfer, Enter opens the gate's page instead of emitting NodeActivated.
        Key(view, Qt::Key_Return);
        QCOMPARE(view.Page(), QStringLiteral("G2"));
        QCOMPARE(view.SelectedNode(), QStringLiteral("G2"));
        QCOMPARE(activated.count(), 0);
        Key(view, Qt::Key_Down);
        QCOMPARE(view.SelectedNode(), QStringLiteral("C"));
        Key(view, Qt::Key_Backspace);
        QCOMPARE(view.Page(), QString());
        QCOMPARE(view.SelectedNode(), QStringLiteral("G2"));
        // Back reports false once the view is already on the tree's own page.
        QVERIFY(!view.Back());
        // A node on a transfer's page only: that page is opened for it.
        QVERIFY(view.SelectNode(QStringLiteral("D")));
        QCOMPARE(view.Page(), QStringLiteral("G2"));
        QVERIFY(!view.SelectNode(QStringLiteral("E"))); // in another tree
    }

    // Clicks select, a double-click activates or opens a transfer's page.
    void mouse()
    {
        CFaultTreeView view;
        view.resize(900, 600);
        view.show();
        view.SetTree(Rows(), QStringLiteral("T"));
        QSignalSpy activated(&view, &CFaultTreeView::NodeActivated);
        // Clicks are aimed at label centres from Centre, which accounts for zoom and scroll.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(view, QStringLiteral("B")));
        QCOMPARE(view.SelectedNode(), QStringLiteral("B"));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, Centre(view, QStringLiteral("C")));
        QCOMPARE(activated.count(), 1);
        view.DrawAsTransfer(QStringLiteral("G1"), true);
        // Double-clicking a transfer gate opens its page and leaves the activation count at 1.
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, Centre(view, QStringLiteral("G1")));
        QCOMPARE(view.Page(), QStringLiteral("G1"));
        QCOMPARE(activated.count(), 1);
    }

    // Zoom by keys and wheel within its bounds; the same tree again keeps zoom, scroll, page
    // and selection, another tree starts at its top.
    void zoomAndRedraw()
    {
        CFaultTreeView view;
        view.resize(300, 200);
        view.show();
        view.SetTree(Rows(), QStringLiteral("T"));
        // Each Ctrl+Plus or Ctrl+Minus steps by a factor of 1.25: 1 to 1.25, then back to 1 and
        // down to 0.8, and Ctrl+0 restores 1.
        Key(view, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.25);
        Key(view, Qt::Key_Minus, Qt::ControlModifier);
        Key(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 0.8);
        Key(view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), 1.0);
        // Thirty steps down would go far below the bound, so the zoom must stop at MinZoom.
        for (int i = 0; i < 30; ++i)
            Key(view, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view.Zoom(), CFaultTreeView::MinZoom);
        // An angle delta of 240 is two wheel notches of 120, so with Ctrl held it zooms in twice
        // from MinZoom.
        QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.Zoom(), CFaultTreeView::MinZoom * 1.25 * 1.25);
        // After ZoomToFit the scaled layout fits the viewport, with one pixel allowed for
        // rounding.
        view.ZoomToFit();
        const QSize size = view.Layout().Size();
        QVERIFY(size.width() * view.Zoom() <= view.viewport()->width() + 1);
        QVERIFY(size.height() * view.Zoom() <= view.viewport()->height() + 1);

        // At actual size, selecting C scrolls it into view, so the scroll position moves off the
        // origin.
        view.ActualSize();
        QVERIFY(view.SelectNode(QStringLiteral("C")));
        const QPoint scrolled(view.horizontalScrollBar()->value(),
                              view.verticalScrollBar()->value());
        QVERIFY(scrolled != QPoint(0, 0));
        CFaultTreeRows edited = Rows();
        edited.nodes[0].description = QStringLiteral("Edited");
        // The same tree name with edited rows keeps selection and scroll and picks up the new
        // description.
        view.SetTree(edited, QStringLiteral("T"));
        QCOMPARE(view.SelectedNode(), QStringLiteral("C"));
        QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()),
                 scrolled);
        QCOMPARE(view.Layout().Boxes().front().Description, QStringLiteral("Edited"));
        view.SetZoom(2.0);
        // Another tree clears the selection and shows its own top, while the zoom set just before
        // survives.
        view.SetTree(edited, QStringLiteral("Other"));
        QCOMPARE(view.SelectedNode(), QString());
        QCOMPARE(view.Layout().Top(), QStringLiteral("G9"));
        QCOMPARE(view.Zoom(), 2.0);
        // A transfer's page whose gate went away: back to the tree's own page.
        view.SetTree(Rows(), QStringLiteral("T"));
        view.DrawAsTransfer(QStringLiteral("G1"), true);
        view.OpenTransfer(QStringLiteral("G1"));
        CFaultTreeRows without = Rows();
        // Removing the second row deletes G1's own row while Top still lists it as an input.
        without.nodes.removeAt(1);
        view.SetTree(without, QStringLiteral("T"));
        QCOMPARE(view.Page(), QString());
        // G1 is still laid out, flagged missing, and the page opened for it falls back to the
        // tree's page.
        QVERIFY(
            view.Layout().Boxes()[size_t(view.Layout().IndexOf(QStringLiteral("G1")))].Missing());
    }

    // The context menu: the window's entries first, then the view's.
    void contextMenu()
    {
        CFaultTreeView view;
        view.SetTree(Rows(), QStringLiteral("T"));
        QString hookedFor;
        // The hook records which node the menu is for and adds one action ahead of the view's own
        // entries.
        view.SetMenuHook(
            [&hookedFor](QMenu& menu, const QString& node)
            {
                hookedFor = node;
                menu.addAction(QStringLiteral("Edit..."));
            });
        std::unique_ptr<QMenu> menu(view.CreateContextMenu(nullptr, QStringLiteral("G1")));
        QCOMPARE(hookedFor, QStringLiteral("G1"));
        QCOMPARE(Texts(*menu),
                 (QStringList{QStringLiteral("Edit..."), QStringLiteral("-"),
                              QStringLiteral("Save Picture as &PNG..."),
                              QStringLiteral("Save Picture as &SVG..."),
                              QStringLiteral("Save Picture as P&DF..."), QStringLiteral("-"),
                              QStringLiteral("Draw as &Transfer"), QStringLiteral("-"),
                              QStringLiteral("Zoom to &Fit"), QStringLiteral("&Actual Size")}));
        // Triggering the entry sets the box's Transfer flag; the next menu for G1 offers Draw in
        // Place, which clears it.
        Find(*menu, QStringLiteral("Draw as &Transfer"))->trigger();
        QVERIFY(
            view.Layout().Boxes()[size_t(view.Layout().IndexOf(QStringLiteral("G1")))].Transfer);
        menu.reset(view.CreateContextMenu(nullptr, QStringLiteral("G1")));
        Find(*menu, QStringLiteral("Draw &in Place"))->trigger();
        QVERIFY(
            !view.Layout().Boxes()[size_t(view.Layout().IndexOf(QStringLiteral("G1")))].Transfer);
        // No gate entry for an event or the page's top; Back on a transfer's page.
        menu.reset(view.CreateContextMenu(nullptr, QStringLiteral("A")));
        QVERIFY(!Find(*menu, QStringLiteral("Draw as &Transfer")));
        menu.reset(view.CreateContextMenu(nullptr, QStringLiteral("Top")));
        QVERIFY(!Find(*menu, QStringLiteral("Draw as &Transfer")));
        view.OpenTransfer(QStringLiteral("G2"));
        // An empty node name builds the menu for the page itself; on a transfer's page it includes
        // Back.
        menu.reset(view.CreateContextMenu(nullptr, QString()));
        Find(*menu, QStringLiteral("&Back"))->trigger();
        QCOMPARE(view.Page(), QString());
        // An empty view has the window's entries only.
        view.Clear();
        menu.reset(view.CreateContextMenu(nullptr, QString()));
        QCOMPARE(Texts(*menu), QStringList{QStringLiteral("Edit...")});
    }

    // The pictures of the page in each format, and a write that cannot be done.
    void pictures()
    {
        CRecordingPrompter prompter;
        CFaultTreeView view;
        view.SetTree(Rows(), QStringLiteral("T"));
        // Only Top gets a value, which the SVG must carry as text.
        view.SetValues({{QStringLiteral("Top"), 0.0123}});
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("t.png"));
        const QString svg = dir.filePath(QStringLiteral("t.svg"));
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        // Each successful save adds one status text and no message.
        QVERIFY(view.SavePicture(png, CFaultTreeView::Format::Png));
        QVERIFY(view.SavePicture(svg, CFaultTreeView::Format::Svg));
        QVERIFY(view.SavePicture(pdf, CFaultTreeView::Format::Pdf));
        QVERIFY(!QImage(png).isNull());
        QFile svgFile(svg);
        QVERIFY(svgFile.open(QIODevice::ReadOnly));
        const QByteArray svgText = svgFile.readAll();
        // Reading the whole document through QXmlStreamReader checks that the SVG is well-formed
        // XML.
        QXmlStreamReader xml(svgText);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(svgText.contains("<svg"));
        QVERIFY(svgText.contains("1.230e-02")); // the top's value, as text
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        // A PDF file begins with the four bytes %PDF.
        QVERIFY(pdfFile.read(4) == "%PDF");
        QCOMPARE(prompter.StatusTexts().size(), 3);
        QCOMPARE(prompter.Messages(), QStringList());

        // A directory with the target file's name makes the write fail.
        const QString blocked = dir.filePath(QStringLiteral("folder.svg"));
        QVERIFY(QDir().mkdir(blocked));
        QVERIFY(!view.SavePicture(blocked, CFaultTreeView::Format::Svg));
        // The failure gives one message whose first line names the path, and the directory is left
        // in place.
        QCOMPARE(prompter.MessageFirstLines(),
                 QStringList{QStringLiteral("Unable to save the picture as %1.").arg(blocked)});
        QVERIFY(QFileInfo(blocked).isDir());
        // Three pictures plus the blocking directory: the failed save left no extra file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 4);

        // Save as: the page's name suggested in the reports folder, a cancel writes nothing.
        QString suggested;
        // The replaced dialog records the suggested path and returns an empty string, which acts
        // as a cancel.
        CSaveFileDialog::SetAnswer(
            [&](QWidget*, const QString&, const QString& suggestion, const QString&)
            {
                suggested = suggestion;
                return QString();
            });
        view.SavePictureAs(CFaultTreeView::Format::Pdf);
        // Reset so later code gets the real dialog again.
        CSaveFileDialog::SetAnswer({});
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("T.pdf"));
        // The cancelled save adds no status text, staying at the three from before.
        QCOMPARE(prompter.StatusTexts().size(), 3);
    }
};

QTEST_MAIN(TestFaultTreeView)
#include "tst_FaultTreeView.moc"
