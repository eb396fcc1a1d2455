/*
 * Tests CFaultTreeLayout, its painter and its picture writer on fault trees given as
 * CFaultTreeRows. Small trees are written as "name:top" strings and one-line nodes, parsed by Node
 * and Rows; larger ones come from Chain, CRandomFaultTree or the aralia-das9701 benchmark models
 * read through CMefModelReader. Check splits a tree into pages and returns its first fault as
 * text: an empty page, two boxes that meet, a box outside its page, or a reachable node on no
 * page. The other tests pin down which gates become transfers, what boxes say, painting, and PNG
 * and PDF output.
 */
#include "event_tree_views/FaultTreeLayout.h"
#include "event_tree_views/FaultTreeNames.h"
#include "event_tree_views/FaultTreePainter.h"
#include "event_tree_views/FaultTreePicture.h"
#include "model_exchange/FaultTreeModelRows.h"
#include "model_exchange/MefModelReader.h"
#include "model_store/FaultTreeRows.h"

#include "RandomFaultTree.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <deque>

using Box = CFaultTreeLayout::Box;
using Symbol = CFaultTreeLayout::Symbol;

namespace
{
// Built on the QUILLON_TEST_DATA_DIR definition; when the folder is absent, Largest returns no
// rows.
const char* const BenchmarkFolder = QUILLON_TEST_DATA_DIR "/../../../shared/mef-benchmarks/models";

// A node as a line: "G1 or A B G2", "G2 atleast 2 A B C", "A basic 0.01", "H house 1".
CFaultTreeRows::Node Node(const QString& line)
{
    // Words are split on spaces with empties skipped; value() gives an empty string for a missing
    // word, so "A basic" reads probability 0.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    CFaultTreeRows::Node node;
    node.name = words.value(0);
    node.kind = words.value(1);
    // Every node gets the description "About <name>", which the Describe checks expect.
    node.description = QStringLiteral("About ") + node.name;
    QStringList rest = words.mid(2);
    if (node.kind == CFaultTreeRows::Basic)
        node.probability = rest.value(0).toDouble();
    else if (node.kind == CFaultTreeRows::House)
        node.state = rest.value(0) == QLatin1String("1");
    else
    {
        // For atleast the first word after the kind is the threshold: "G2 atleast 2 A B C" gives
        // min 2 and inputs A, B, C; any other gate kind takes all remaining words as inputs.
        if (node.kind == QLatin1String("atleast"))
            node.min = rest.takeFirst().toInt();
        node.inputs = rest;
    }
    return node;
}

// Trees as "name:top" and nodes as lines of Node().
CFaultTreeRows Rows(const QStringList& trees, const QStringList& nodes)
{
    CFaultTreeRows rows;
    // section(':', 1) runs to the end, so a top holding ':' stays whole; "T:Top" gives tree T with
    // top Top.
    for (const QString& tree : trees)
        rows.trees << CFaultTreeRows::Tree{0, tree.section(QLatin1Char(':'), 0, 0), QString(),
                                           tree.section(QLatin1Char(':'), 1)};
    for (const QString& line : nodes)
        rows.nodes << Node(line);
    return rows;
}

// The first pair of boxes of the page whose rectangles meet, by a sweep from the left; empty
// when there is none.
QString Overlap(const CFaultTreeLayout& layout)
{
    // Box indices are sorted by left edge, then swept while keeping a list of boxes that can still
    // reach the current one.
    const std::vector<Box>& boxes = layout.Boxes();
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&boxes](size_t a, size_t b) { return boxes[a].Rect.left() < boxes[b].Rect.left(); });
    std::vector<size_t> active;
    for (const size_t i : order)
    {
        const QRect& rect = boxes[i].Rect;
        // Later boxes start no further left, so a box ending left of this one's left edge can meet
        // none of them and is dropped.
        std::erase_if(active, [&](size_t j) { return boxes[j].Rect.right() < rect.left(); });
        for (const size_t j : active)
        {
            // The name of the earlier box in the sweep comes first in the result.
            if (boxes[j].Rect.intersects(rect))
                return boxes[j].Name + QStringLiteral(" and ") + boxes[i].Name;
        }
        active.push_back(i);
    }
    return QString();
}

// The nodes under a tree's top that the rows have, the top included.
QSet<QString> Reachable(const CFaultTreeRows& rows, const QString& top)
{
    QHash<QString, const CFaultTreeRows::Node*> byName;
    for (const CFaultTreeRows::Node& node : rows.nodes)
        byName.insert(node.name, &node);
    // The top is in the set from the start, so it is returned even when no node has its name, as
    // in the "a missing top" row.
    QSet<QString> seen{top};
    std::vector<QString> stack{top};
    while (!stack.empty())
    {
        const QString name = stack.back();
        stack.pop_back();
        // A name without a node has no inputs to follow.
        const CFaultTreeRows::Node* node = byName.value(name);
        if (!node)
            continue;
        for (const QString& input : node->inputs)
        {
            // Only inputs that are nodes are added, so a missing input such as "Nowhere" need not
            // be placed; the seen set ends cycles such as Top to G1 to Top.
            if (!seen.contains(input) && byName.contains(input))
            {
                seen.insert(input);
                stack.push_back(input);
            }
        }
    }
    return seen;
}

// Every page of a tree: its own and those its transfers open, each gate's page once.
std::vector<CFaultTreeLayout> Pages(const CFaultTreeRows& rows, const QString& tree,
                                    const CFaultTreeLayout::Options& options)
{
    return CFaultTreeLayout::Pages(CFaultTreeNames(rows), tree, options, SIZE_MAX);
}

QString Check(const CFaultTreeRows& rows, const QString& tree,
              const CFaultTreeLayout::Options& options)
{
    const std::vector<CFaultTreeLayout> pages = Pages(rows, tree, options);
    QSet<QString> placed;
    for (const CFaultTreeLayout& page : pages)
    {
        if (page.IsEmpty())
            return QStringLiteral("an empty page");
        const QString overlap = Overlap(page);
        if (!overlap.isEmpty())
            return QStringLiteral("%1 overlap on the page of %2").arg(overlap, page.Top());
        // A page's area runs from (0, 0) to its Size, and each box must lie wholly inside it.
        const QRect area(QPoint(0, 0), page.Size());
        for (const Box& box : page.Boxes())
        {
            if (!area.contains(box.Rect))
                return box.Name + QStringLiteral(" is outside the page");
            // Names from all pages are pooled, so a node may be placed on any page.
            placed.insert(box.Name);
        }
    }
    QString top;
    // The top comes from the tree row of that name; with several such rows the last wins, and with
    // none the top stays empty.
    for (const CFaultTreeRows::Tree& row : rows.trees)
        top = row.name == tree ? row.top : top;
    for (const QString& name : Reachable(rows, top))
    {
        if (!placed.contains(name))
            return name + QStringLiteral(" is on no page");
    }
    return QString();
}

// A plain function pointer; the captureless lambdas in the tests convert to it.
QStringList Names(const CFaultTreeLayout& layout, bool (*which)(const Box&))
{
    QStringList names;
    for (const Box& box : layout.Boxes())
    {
        if (which(box))
            names << box.Name;
    }
    return names;
}

// A tree of many levels: a chain of ORs, each with an event of its own.
CFaultTreeRows Chain(int length)
{
    // Worked for length 2: G0 or E0 G1, E0, G1 or E1 G2, E1, then G2 as a basic event closing the
    // chain; the tree is "Chain" with top G0.
    QStringList nodes;
    for (int i = 0; i < length; ++i)
        nodes << QStringLiteral("G%1 or E%1 G%2").arg(i).arg(i + 1)
              << QStringLiteral("E%1 basic 0.1").arg(i);
    nodes << QStringLiteral("G%1 basic 0.2").arg(length);
    return Rows({QStringLiteral("Chain:G0")}, nodes);
}

CFaultTreeRows Largest()
{
    // All .xml files of the folder are read together as one model; a missing folder or a failed
    // read gives empty rows, and pages_data then adds no benchmark rows.
    const QDir folder(QString::fromLatin1(BenchmarkFolder) + QStringLiteral("/aralia-das9701"));
    if (!folder.exists())
        return {};
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files))
        files << folder.filePath(name);
    CMefModelReader reader;
    if (!reader.Read(files))
        return {};
    return CFaultTreeModelRows::Rows(reader.Model());
}
} // namespace

class TestFaultTreeLayout : public QObject
{
    Q_OBJECT

private slots:
    // Pages without overlapping boxes, inside the page, every node of the tree on one of them.
    void pages_data()
    {
        // Each row gives the rows, the tree to draw, the gates asked for as transfers and the page
        // budget.
        QTest::addColumn<CFaultTreeRows>("rows");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("transfers");
        QTest::addColumn<int>("budget");
        // An and gate over one gate of each kind or, atleast, not, xor, nand and nor; the leaves
        // are three basic events, one of 1e-7, and a house event.
        const QStringList symbols = {QStringLiteral("Top and G1 G2 G3 G4 G5 G6 G7"),
                                     QStringLiteral("G1 or A B"),
                                     QStringLiteral("G2 atleast 2 A B C"),
                                     QStringLiteral("G3 not C"),
                                     QStringLiteral("G4 xor A H"),
                                     QStringLiteral("G5 nand B C"),
                                     QStringLiteral("G6 nor A C"),
                                     QStringLiteral("G7 or D"),
                                     QStringLiteral("A basic 0.1"),
                                     QStringLiteral("B basic 0.2"),
                                     QStringLiteral("C basic 0.3"),
                                     QStringLiteral("D basic 1e-7"),
                                     QStringLiteral("H house 1")};
        const int budget = CFaultTreeLayout::DefaultPageBudget;
        QTest::newRow("every symbol") << Rows({QStringLiteral("T:Top")}, symbols)
                                      << QStringLiteral("T") << QStringList() << budget;
        QTest::newRow("transfers asked for")
            << Rows({QStringLiteral("T:Top")}, symbols) << QStringLiteral("T")
            << QStringList{QStringLiteral("G2"), QStringLiteral("G5")} << budget;
        QTest::newRow("a gate used twice")
            << Rows({QStringLiteral("T:Top")},
                    {QStringLiteral("Top or G1 G2"), QStringLiteral("G1 and G3 A"),
                     QStringLiteral("G2 and G3 B"), QStringLiteral("G3 or A B"),
                     QStringLiteral("A basic 0.1"), QStringLiteral("B basic 0.1")})
            << QStringLiteral("T") << QStringList() << budget;
        // "Nowhere" is no node, so Check does not require it on a page.
        QTest::newRow("a missing input")
            << Rows({QStringLiteral("T:Top")},
                    {QStringLiteral("Top or A Nowhere"), QStringLiteral("A basic 0.1")})
            << QStringLiteral("T") << QStringList() << budget;
        // No nodes at all: Reachable yields the top Gone by itself, so the pages must still hold a
        // box of that name.
        QTest::newRow("a missing top") << Rows({QStringLiteral("T:Gone")}, {})
                                       << QStringLiteral("T") << QStringList() << budget;
        // Top and G1 reach each other and G2 lists itself; the layout must still end and place all
        // four nodes.
        QTest::newRow("a cycle") << Rows({QStringLiteral("T:Top")},
                                         {QStringLiteral("Top or G1 A"),
                                          QStringLiteral("G1 and Top G2"),
                                          QStringLiteral("G2 or G2 A"),
                                          QStringLiteral("A basic 0.1")})
                                 << QStringLiteral("T") << QStringList() << budget;
        // 3000 levels, once with the default budget and once with 1000000.
        QTest::newRow("deep chain")
            << Chain(3000) << QStringLiteral("Chain") << QStringList() << budget;
        QTest::newRow("deep chain in place")
            << Chain(3000) << QStringLiteral("Chain") << QStringList() << 1000000;
        // Random trees from fixed arguments; the second row uses a page budget of 10.
        QTest::newRow("random tree") << CFaultTreeModelRows::Rows(CRandomFaultTree::Make(
                                            7, 400, CRandomFaultTree::Gates::PeerNegations))
                                     << QStringLiteral("Random") << QStringList() << budget;
        QTest::newRow("random tree, small pages")
            << CFaultTreeModelRows::Rows(
                   CRandomFaultTree::Make(8, 400, CRandomFaultTree::Gates::AllConnectives))
            << QStringLiteral("Random") << QStringList() << 10;
        // Two rows per tree of the benchmark model, one with the default budget and one with
        // 1000000; none when the model cannot be read.
        const CFaultTreeRows largest = Largest();
        for (const CFaultTreeRows::Tree& tree : largest.trees)
        {
            QTest::newRow(qPrintable(QStringLiteral("aralia-das9701 ") + tree.name))
                << largest << tree.name << QStringList() << budget;
            QTest::newRow(qPrintable(QStringLiteral("aralia-das9701 in place ") + tree.name))
                << largest << tree.name << QStringList() << 1000000;
        }
    }
    void pages()
    {
        QFETCH(CFaultTreeRows, rows);
        QFETCH(QString, tree);
        QFETCH(QStringList, transfers);
        QFETCH(int, budget);
        CFaultTreeLayout::Options options;
        // The asked-for transfers go in as a set, so order and duplicates do not matter.
        options.Transfers = QSet<QString>(transfers.begin(), transfers.end());
        options.PageBudget = budget;
        const QString fault = Check(rows, tree, options);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    void largestTreeIsThere()
    {
        // Without the folder the benchmark rows are absent from pages_data, and this test is
        // skipped rather than failed.
        if (!QDir(QString::fromLatin1(BenchmarkFolder)).exists())
            QSKIP("the benchmark models are not there: skipped");
        // With the folder present, reading must give trees, so the benchmark rows cannot drop out
        // of pages unnoticed.
        QVERIFY(!Largest().trees.isEmpty());
    }

    // What each box says of its node.
    void boxes()
    {
        CFaultTreeRows rows =
            Rows({QStringLiteral("T:Top"), QStringLiteral("Other:G9")},
                 {QStringLiteral("Top or G1 G2 Nowhere"), QStringLiteral("G1 atleast 2 A B C"),
                  QStringLiteral("G2 and A H E"), QStringLiteral("G9 or E"),
                  QStringLiteral("A basic 0.25"), QStringLiteral("B basic 0.5"),
                  QStringLiteral("C basic 0.5"), QStringLiteral("E basic 0.5"),
                  QStringLiteral("H house 1")});
        // nodes[6] is C in the order listed above; the expected value 9.516e-02 below equals 1 −
        // exp(−1e-4 × 1000) = 1 − exp(−0.1).
        rows.nodes[6].rate = 1e-4; // C: a rate over 1000 hours
        rows.nodes[6].exposure = 1000;
        const CFaultTreeLayout layout = CFaultTreeLayout::OfTree(rows, QStringLiteral("T"));
        QCOMPARE(layout.Top(), QStringLiteral("Top"));
        // Both A boxes are marked, since G1 and G2 each take A; E is marked though tree T uses it
        // once, because G9 of tree Other also takes it; B, C and H, each under one gate, are not.
        QCOMPARE(Names(layout, [](const Box& box) { return box.Shared; }),
                 (QStringList{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("E")}));
        QCOMPARE(Names(layout, [](const Box& box) { return box.Missing(); }),
                 QStringList{QStringLiteral("Nowhere")});
        // IndexOf gives one box per name; for A it is the one under G1, as the Parent check shows.
        auto box = [&layout](const char* name)
        { return layout.Boxes()[size_t(layout.IndexOf(QString::fromLatin1(name)))]; };
        // KOfN is the threshold over the number of inputs: 2 of A, B and C.
        QCOMPARE(box("G1").KOfN, QStringLiteral("2/3"));
        QCOMPARE(box("G1").Shape, Symbol::AtLeast);
        QCOMPARE(box("H").Value, QStringLiteral("true"));
        QCOMPARE(box("C").Value, QStringLiteral("9.516e-02"));
        QCOMPARE(box("A").Parent, layout.IndexOf(QStringLiteral("G1")));
        // The top is at level 0, its inputs at 1 and theirs at 2.
        QCOMPARE(box("G2").Level, 1);
        QCOMPARE(box("E").Level, 2);

        const QHash<QString, double> values{{QStringLiteral("Top"), 0.125}};
        // ValueText uses a value from the map in the same %.3e form; G2 has none and gets an empty
        // string.
        QCOMPARE(CFaultTreePainter::ValueText(box("Top"), values), QStringLiteral("1.250e-01"));
        QCOMPARE(CFaultTreePainter::ValueText(box("G2"), values), QString());
        QCOMPARE(CFaultTreePainter::Describe(box("G1"), values),
                 QStringLiteral("G1, 2/3 voting gate: About G1"));
        QCOMPARE(CFaultTreePainter::Describe(box("E"), values),
                 QStringLiteral("E, basic event: About E, probability 5.000e-01, shared"));
        QCOMPARE(CFaultTreePainter::Describe(box("H"), values),
                 QStringLiteral("H, house event: About H, state true"));
        QCOMPARE(CFaultTreePainter::Describe(box("Nowhere"), values),
                 QStringLiteral("Nowhere, missing input: There is no gate or event of this name."));

        // Inputs one level below their gate, centred under it, left to right in their order.
        const Box& top = box("Top");
        // G1, G2 and Nowhere, in input order.
        QCOMPARE(top.Children.size(), size_t(3));
        const std::vector<Box>& all = layout.Boxes();
        QVERIFY(all[size_t(top.Children[0])].Rect.right() <
                all[size_t(top.Children[1])].Rect.left());
        QVERIFY(all[size_t(top.Children[0])].Rect.left() <= top.Rect.left());
        QVERIFY(all[size_t(top.Children[2])].Rect.right() >= top.Rect.right());
        // Box 0 is the top, hit by both its label and its symbol; a point at (1, 1) hits no box
        // and gives -1.
        QCOMPARE(layout.BoxAt(top.Label.center()), 0);
        QCOMPARE(layout.BoxAt(top.SymbolRect.center()), 0);
        QCOMPARE(layout.BoxAt(QPoint(1, 1)), -1);

        // An unknown tree name gives an empty layout.
        QVERIFY(CFaultTreeLayout::OfTree(rows, QStringLiteral("No such tree")).IsEmpty());
    }

    // Which gates become transfers: a gate met again, under itself, asked for, or too large.
    void transfers_data()
    {
        // Per row: the rows, gates asked for, gates kept in place, the budget, the transfer gates
        // expected in order, and the box count of tree T's page.
        QTest::addColumn<CFaultTreeRows>("rows");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("inPlace");
        QTest::addColumn<int>("budget");
        QTest::addColumn<QStringList>("transfers");
        QTest::addColumn<int>("boxes");
        const CFaultTreeRows twice =
            Rows({QStringLiteral("T:Top")},
                 {QStringLiteral("Top or G1 G2"), QStringLiteral("G1 and G3 A"),
                  QStringLiteral("G2 and G3 B"), QStringLiteral("G3 or A B"),
                  QStringLiteral("A basic 0.1"), QStringLiteral("B basic 0.1")});
        const int budget = CFaultTreeLayout::DefaultPageBudget;
        // Worked: G3 is drawn whole under G1 and as a transfer under G2, so Top; G1, G3, A, B, A;
        // G2, G3, B make 9 boxes.
        QTest::newRow("met again") << twice << QStringList() << QStringList() << budget
                                   << QStringList{QStringLiteral("G3")} << 9;
        // Top is asked too but is the page's own top, so only G1 becomes a transfer: Top, G1, G2,
        // G3, A, B, B make 7.
        QTest::newRow("asked for")
            << twice << QStringList{QStringLiteral("G1"), QStringLiteral("Top")} << QStringList()
            << budget << QStringList{QStringLiteral("G1")} << 7;
        // With a budget of 4 both G1 and G2 become transfers, leaving Top, G1 and G2: 3 boxes.
        QTest::newRow("too large") << twice << QStringList() << QStringList() << 4
                                   << QStringList{QStringLiteral("G1"), QStringLiteral("G2")} << 3;
        // With G2 kept in place, G1 and G3 become transfers: Top, G1, G2, G3, B make 5.
        QTest::newRow("too large, one in place")
            << twice << QStringList() << QStringList{QStringLiteral("G2")} << 4
            << QStringList{QStringLiteral("G1"), QStringLiteral("G3")} << 5;
        // G1 takes Top and itself, so both become transfers under G1: Top, G1, Top, G1 make 4
        // boxes.
        QTest::newRow("under itself")
            << Rows({QStringLiteral("T:Top")},
                    {QStringLiteral("Top or G1"), QStringLiteral("G1 and Top G1")})
            << QStringList() << QStringList() << budget
            << QStringList{QStringLiteral("Top"), QStringLiteral("G1")} << 4;
    }
    void transfers()
    {
        QFETCH(CFaultTreeRows, rows);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, inPlace);
        QFETCH(int, budget);
        QFETCH(QStringList, transfers);
        QFETCH(int, boxes);
        CFaultTreeLayout::Options options;
        options.Transfers = QSet<QString>(asked.begin(), asked.end());
        options.InPlace = QSet<QString>(inPlace.begin(), inPlace.end());
        options.PageBudget = budget;
        const CFaultTreeLayout layout =
            CFaultTreeLayout::OfTree(rows, QStringLiteral("T"), options);
        QCOMPARE(layout.TransferGates(), transfers);
        QCOMPARE(int(layout.Boxes().size()), boxes);
        // A transfer box stands for its gate and has no children on this page.
        for (const Box& box : layout.Boxes())
            QVERIFY2(!box.Transfer || box.Children.empty(), qPrintable(box.Name));
        // A transfer's page draws its gate in place.
        for (const QString& gate : transfers)
        {
            // OfGate builds the transfer's own page, with the gate as its first box.
            const CFaultTreeLayout page = CFaultTreeLayout::OfGate(rows, gate, options);
            QCOMPARE(page.Top(), gate);
            QVERIFY(!page.Boxes().front().Transfer);
        }
    }

    // The page painted: every box's frame where the layout put it, the selected one highlighted.
    void painting()
    {
        const CFaultTreeRows rows = Rows(
            {QStringLiteral("T:Top")}, {QStringLiteral("Top or A B"), QStringLiteral("A basic 0.1"),
                                        QStringLiteral("B basic 0.2")});
        const CFaultTreeLayout layout = CFaultTreeLayout::OfTree(rows, QStringLiteral("T"));
        // The image has exactly the layout's size and is white before painting, so any other
        // colour comes from Paint.
        QImage image(layout.Size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CFaultTreePainter::Options options;
        // Only B is selected: a point 3 pixels inside its label's top-right corner must be filled
        // while the other labels stay white there, and each label's top edge midpoint must be
        // drawn.
        options.Selected = layout.IndexOf(QStringLiteral("B"));
        CFaultTreePainter::Paint(painter, layout, options);
        painter.end();
        for (const Box& box : layout.Boxes())
        {
            const QPoint inside = box.Label.topLeft() + QPoint(box.Label.width() - 3, 3);
            const QColor fill = image.pixelColor(inside);
            if (box.Name == QLatin1String("B"))
                QVERIFY2(fill != QColor(Qt::white), qPrintable(box.Name));
            else
                QCOMPARE(fill, QColor(Qt::white));
            QVERIFY(image.pixelColor(box.Label.topLeft() + QPoint(box.Label.width() / 2, 0)) !=
                    QColor(Qt::white));
        }
    }

    // Pictures: a PNG at print resolution, a PDF; written whole or not at all.
    void pictures()
    {
        const CFaultTreeRows rows = Rows(
            {QStringLiteral("T:Top")}, {QStringLiteral("Top or A B"), QStringLiteral("A basic 0.1"),
                                        QStringLiteral("B basic 0.2")});
        const CFaultTreeLayout layout = CFaultTreeLayout::OfTree(rows, QStringLiteral("T"));
        QString reason;
        const QByteArray png = CFaultTreePicture::Png(layout, {}, &reason);
        QVERIFY2(!png.isEmpty(), qPrintable(reason));
        QImage image;
        QVERIFY(image.loadFromData(png, "PNG"));
        // Scaled from 96 to 300 dpi with integer division: a layout 480 wide gives 1500 pixels.
        QCOMPARE(image.width(), layout.Size().width() * 300 / 96);
        // Dots per metre times 0.0254 metres per inch, rounded, must be 300 dpi.
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 300);
        const QByteArray pdf = CFaultTreePicture::Pdf(layout, {}, &reason);
        QVERIFY(pdf.startsWith("%PDF"));

        // A default-built layout has nothing to draw: an empty result and this reason.
        QVERIFY(CFaultTreePicture::Png(CFaultTreeLayout(), {}, &reason).isEmpty());
        QCOMPARE(reason, QStringLiteral("There is no fault tree to draw."));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tree.png"));
        QVERIFY2(CFaultTreePicture::Write(path, png, &reason), qPrintable(reason));
        QVERIFY(QImage(path).width() > 0);
        // A folder where the file should go: refused with the reason, nothing else left.
        const QString blocked = dir.filePath(QStringLiteral("blocked.pdf"));
        // A folder at the target path makes Write fail.
        QVERIFY(QDir().mkdir(blocked));
        reason.clear();
        QVERIFY(!CFaultTreePicture::Write(blocked, pdf, &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(QFileInfo(blocked).isDir());
        // Only the two names are left in the folder, so the failed Write leaves no other file
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 (QStringList{QStringLiteral("blocked.pdf"), QStringLiteral("tree.png")}));
    }
};

QTEST_MAIN(TestFaultTreeLayout)
#include "tst_FaultTreeLayout.moc"
