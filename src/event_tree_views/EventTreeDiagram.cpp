/*
 * Turns one hazard's stored event tree into a hidden tree of nodes, then draws it. BuildDiagram
 * reads the hazard's rows once and keeps them, with their live children grouped by branch. Fill
 * builds the Node tree from them while adding the accidents' path probabilities into the sum, and
 * BuildDiagram then finds the depth D. Layout walks that tree into a flat list of Shapes; Extent,
 * Size, Paint and Render each call Layout afresh, so nothing drawn is cached. Render paints the
 * shapes onto a white image, and SavePicture run-length codes it into the hazard's picture file.
 */
#include "event_tree_views/EventTreeDiagram.h"

#include "common/DataPaths.h"
#include "common/WholeFile.h"
#include "event_tree_views/Rle8Bitmap.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"
#include "risk_analysis/LoadedEventTree.h"
#include "risk_analysis/ProbabilityText.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Horizontal distance between levels: an event's children start 125 pixels to its right (90 of
// line, then a 35-pixel stub), and accidents and safe ends are pushed further right by this much
// for each level left below them.
constexpr int LevelStep = 125;
// Size of every label box; Size trims the height to the wrapped text, and Paint clips the text to
// the full box.
constexpr int LabelWidth = 80;
constexpr int LabelHeight = 110;
const QColor AccidentRed(240, 0, 0);
const QColor SafeGreen(0, 170, 0);
const QColor LightEdge(200, 200, 200);
const QColor DarkEdge(100, 100, 100);

// Exactly 1 and exactly 0 are written as (1) and (0); any other value goes through
// FormatProbabilityText inside parentheses.
QString BranchProbabilityText(double probability)
{
    if (probability == 1.0)
        return QStringLiteral("(1)");
    if (probability == 0.0)
        return QStringLiteral("(0)");
    return QLatin1Char('(') + FormatProbabilityText(probability) + QLatin1Char(')');
}

// The diagram's fonts are given by their cell height (ascent plus descent) in pixels, as the
// drawing has always sized them; Liberation Sans stands in for Arial with the same metrics.
QFont DiagramFont(bool large)
{
    const int cellHeight = large ? 15 : 13;
    QFont font(QStringLiteral("Arial"));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting); // even letter spacing without smoothing
    font.setPixelSize(cellHeight);
    const int height = QFontMetrics(font).height();
    // When the font at that pixel size reports a taller cell, the size is scaled by
    // cellHeight/height: a 13-pixel request that measures 15 becomes round(13·13/15) = 11, and
    // never less than 1.
    if (height > cellHeight)
        font.setPixelSize(qMax(1, qRound(double(cellHeight) * cellHeight / height)));
    return font;
}

// Keeps a 64-bit layout coordinate within ±10^9 so that it fits the ints of QPoint and QRect
// however deep the tree is.
int Clamp(qint64 value)
{
    return int(qBound(qint64(-1000000000), value, qint64(1000000000)));
}

// Exponents of 0 or less give 1 and exponents of 40 or more give 2^40, so the vertical spacing
// stops doubling past that depth instead of overflowing.
qint64 Power2(int exponent)
{
    return exponent <= 0 ? 1 : (exponent >= 40 ? (qint64(1) << 40) : (qint64(1) << exponent));
}
} // namespace

// One item of the hidden tree. The root is the Hazard and fills Children, an Event fills Yes and
// No, and Accident and SafeEnd nodes are leaves. Each node owns its children and cannot be copied.
struct CEventTreeDiagram::Node
{
    enum class Kind
    {
        Hazard,
        Event,
        Accident,
        SafeEnd
    };
    Kind NodeKind = Kind::Hazard;
    int EventId = 0;
    QString Label;
    double YesProbability = 0.0;
    // The hazard's children; an event's Yes and No branches.
    std::vector<std::unique_ptr<Node>> Children, Yes, No;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Takes the branches apart without recursion: a tree may be thousands of levels deep.
    ~Node()
    {
        // Every child is moved onto this flat list and emptied of its own branches before it is
        // destroyed, so each destructor that runs finds no children left to destroy.
        std::vector<std::unique_ptr<Node>> pending;
        auto take = [&pending](Node& node)
        {
            for (auto* branch : {&node.Children, &node.Yes, &node.No})
            {
                for (auto& child : *branch)
                    pending.push_back(std::move(child));
                branch->clear();
            }
        };
        take(*this);
        while (!pending.empty())
        {
            std::unique_ptr<Node> node = std::move(pending.back());
            pending.pop_back();
            take(*node);
        }
    }

    // True when the branch holds anything other than the SafeEnd placeholder that Fill puts into a
    // branch with no live rows, that is, when the branch has stored rows.
    static bool HasStoredChild(const std::vector<std::unique_ptr<Node>>& branch)
    {
        for (const auto& child : branch)
        {
            if (child->NodeKind != Kind::SafeEnd)
                return true;
        }
        return false;
    }
};

struct CEventTreeDiagram::Tree
{
    // Every row of the hazard by event id, deleted or not; Fill reads an event's name, type and
    // Yes probability from here.
    QHash<int, CEventTreeNode> Nodes;
    QHash<QPair<int, int>, QList<int>> LiveChildren; // (parent, branch) -> ids in store order
    // The same nodes indexed for the walks up the tree, the run's own: an accident's
    // probability costs its depth and no lookups, and equals the run's to the last bit.
    CLoadedEventTree Loaded;
};

// The results-valid flag is held by pointer and read at each Layout, so a change to it shows or
// hides safe ends without a rebuild.
CEventTreeDiagram::CEventTreeDiagram(CApplicationState& state)
    : m_State(state), m_Tree(std::make_unique<Tree>()),
      m_ResultsValid(state.m_Session.ResultsValidFlag())
{
}

CEventTreeDiagram::~CEventTreeDiagram() = default;

// Replacing the Tree drops the previous hazard's rows; m_RootLabel is left as it was, and only the
// root node goes.
void CEventTreeDiagram::Clear()
{
    m_Root.reset();
    m_Tree = std::make_unique<Tree>();
    m_HazardId = 0;
    m_Depth = 0;
    m_Sum = 0.0;
}

bool CEventTreeDiagram::IsEmpty() const
{
    return !m_Root;
}

void CEventTreeDiagram::BuildDiagram(int hazardId, const QString& rootLabel)
{
    Clear();
    CModelDatabase* store = m_State.m_pModelStore.get();
    // No hazard id, no open store, a hazard that cannot be read, or one whose probabilities come
    // from the database all leave the diagram empty.
    if (hazardId == 0 || !store)
        return;
    CHazardList hazards;
    if (!store->GetHazard(hazards, hazardId) || hazards.isEmpty() ||
        hazards.first().IsProbFromDatabase)
        return;

    // The whole tree in one query; a failure leaves the diagram with the hazard alone.
    CEventTreeNodeList nodes;
    store->GetEventTreeOfHazard(nodes, hazardId);
    for (const CEventTreeNode& node : nodes)
    {
        m_Tree->Nodes.insert(node.event.Event_ID, node);
        if (node.DeleteFlag == 0)
            m_Tree->LiveChildren[{node.event.Event_ParentID, node.event.Event_ParentAction}].append(
                node.event.Event_ID);
    }
    // The rows are moved into Loaded only after both hashes have taken their copies; nodes is not
    // read again.
    m_Tree->Loaded.Assign(hazardId, std::move(nodes));

    m_HazardId = hazardId;
    m_Root = std::make_unique<Node>();
    m_RootLabel = rootLabel;
    m_Root->Label = rootLabel;
    // The hazard is level 1's parent, with id 0 and branch 0, so Fill starts from the rows stored
    // under parent 0, branch 0.
    Fill(*m_Root, 0, 0, 1);

    // D: one more than the deepest level of an event with a stored child, at least 2.
    int deepest = 1;
    // The walk counts the hazard's children as level 1 and skips accidents and safe ends. For
    // hazard → event A → (Yes) event B with both of B's branches empty, only A has a stored child,
    // so deepest stays 1 and D is 2. An accident under B makes B count, giving deepest 2 and D 3.
    std::vector<std::pair<const Node*, int>> stack;
    for (const auto& child : m_Root->Children)
        stack.push_back({child.get(), 1});
    while (!stack.empty())
    {
        const auto [node, level] = stack.back();
        stack.pop_back();
        if (node->NodeKind != Node::Kind::Event)
            continue;
        if (Node::HasStoredChild(node->Yes) || Node::HasStoredChild(node->No))
            deepest = qMax(deepest, level);
        for (const auto& child : node->Yes)
            stack.push_back({child.get(), level + 1});
        for (const auto& child : node->No)
            stack.push_back({child.get(), level + 1});
    }
    m_Depth = deepest + 1;
}

double CEventTreeDiagram::PathProbability(int parentId, int branch) const
{
    // From the node's parent up to the first event, whatever the rows' DeleteFlag.
    double value = 1.0;
    // Starts at 1 and lets Loaded fold in the path from the parent's index along the given branch;
    // a parent id of 0, the hazard itself, leaves 1.
    if (parentId != 0)
        m_Tree->Loaded.AccumulatePath(m_Tree->Loaded.IndexOf(parentId), branch, value);
    return value;
}

void CEventTreeDiagram::Fill(Node& root, int rootId, int rootBranch, int rootLevel)
{
    // Depth first on an explicit stack, in the order a recursive walk would take: a branch's
    // children in store order, each event's Yes branch, then its No branch, before the next.
    struct Frame
    {
        Node* parent;
        int parentId;
        int branch;
        int level;
        QList<int> children;
        qsizetype next = 0;
        bool started = false;
    };
    std::vector<Frame> stack;
    // Each frame fills one branch of one parent: the hazard's Children, or an event's Yes (branch
    // 1) or No (any other branch). started marks that its live children have been fetched, and
    // next is the index of the child to place next.
    stack.push_back({&root, rootId, rootBranch, rootLevel, {}});
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        Node& parent = *frame.parent;
        std::vector<std::unique_ptr<Node>>& target =
            parent.NodeKind == Node::Kind::Hazard ? parent.Children
                                                  : (frame.branch == 1 ? parent.Yes : parent.No);
        if (!frame.started)
        {
            frame.started = true;
            frame.children = m_Tree->LiveChildren.value({frame.parentId, frame.branch});
            // A branch with no live rows gets a single SafeEnd placeholder, the hazard included
            // when it has no events. HasStoredChild tells that node apart, and ItemLabels shows it
            // as the safe state.
            if (frame.children.isEmpty())
            {
                auto safeEnd = std::make_unique<Node>();
                safeEnd->NodeKind = Node::Kind::SafeEnd;
                target.push_back(std::move(safeEnd));
                stack.pop_back();
                continue;
            }
            // A damaged table could link nodes in a ring; no real tree is this deep.
            if (frame.level > m_Tree->Nodes.size() + 1)
            {
                stack.pop_back();
                continue;
            }
        }
        // Once every child is placed the frame is done. An event's own two frames were pushed
        // above this one, so its branches are filled before its next sibling is placed.
        if (frame.next >= frame.children.size())
        {
            stack.pop_back();
            continue;
        }
        const int id = frame.children[frame.next++];
        const int level = frame.level;
        const CEventTree& row = m_Tree->Nodes.value(id).event;
        auto node = std::make_unique<Node>();
        node->EventId = id;
        // Row type 1 makes an accident leaf: its path probability from its parent upward is added
        // to the sum and shown in its label. Every other row type becomes an event with Yes and No
        // branches to fill.
        if (row.Event_Type == 1)
        {
            const double probability = PathProbability(row.Event_ParentID, row.Event_ParentAction);
            m_Sum += probability;
            node->NodeKind = Node::Kind::Accident;
            node->Label =
                QStringLiteral("%1 (%2)").arg(row.Event_Name, FormatProbabilityText(probability));
            target.push_back(std::move(node));
        }
        else
        {
            node->NodeKind = Node::Kind::Event;
            node->Label = row.Event_Name;
            node->YesProbability = row.Event_YesProbability;
            Node* event = node.get();
            target.push_back(std::move(node));
            // frame is not used past this point: the pushes may move it.
            stack.push_back({event, id, 2, level + 1, {}});
            stack.push_back({event, id, 1, level + 1, {}});
        }
    }
}

QStringList CEventTreeDiagram::ItemLabels() const
{
    QStringList labels;
    if (!m_Root)
        return labels;
    // Every safe end shows the same label, 1 minus the sum of all accident probabilities: a sum of
    // 0.2 gives 0.8.
    const QString safe =
        QStringLiteral("SafeState (prob=%1)").arg(FormatProbabilityText(1 - m_Sum));
    std::vector<const Node*> stack{m_Root.get()};
    while (!stack.empty())
    {
        const Node* node = stack.back();
        stack.pop_back();
        labels << (node->NodeKind == Node::Kind::SafeEnd ? safe : node->Label);
        std::vector<const Node*> next;
        for (const auto* branch : {&node->Children, &node->Yes, &node->No})
            for (const auto& child : *branch)
                next.push_back(child.get());
        // The children are pushed in reverse so that the first child pops next. This gives
        // pre-order: a node, then its Children, Yes and No subtrees in that order.
        stack.insert(stack.end(), next.rbegin(), next.rend());
    }
    return labels;
}

QList<CEventTreeDiagram::Shape> CEventTreeDiagram::Layout() const
{
    using Kind = Shape::Kind;
    QList<Shape> shapes;
    if (!m_Root)
        return shapes;
    // With no flag, or a false one, no safe-end lines, circles or labels are laid out.
    const bool showSafeEnds = m_ResultsValid && *m_ResultsValid;
    const QString safeLabel =
        QStringLiteral("SafeState (prob=%1)").arg(FormatProbabilityText(1 - m_Sum));
    const QFontMetrics normal(DiagramFont(false));
    const int D = m_Depth;

    auto line = [&](qint64 x1, qint64 y1, qint64 x2, qint64 y2)
    {
        Shape s;
        s.ShapeKind = Kind::Line;
        s.From = QPoint(Clamp(x1), Clamp(y1));
        s.To = QPoint(Clamp(x2), Clamp(y2));
        // A line's rectangle spans its two ends, widened by one pixel on every side.
        s.Rect = QRect(s.From, s.To).normalized().adjusted(-1, -1, 1, 1);
        shapes << s;
    };
    auto box = [&](Kind kind, qint64 x, qint64 y, int w, int h, int id = 0)
    {
        Shape s;
        s.ShapeKind = kind;
        s.Rect = QRect(Clamp(x), Clamp(y), w, h);
        s.EventId = id;
        shapes << s;
    };
    auto label = [&](qint64 x, qint64 y, const QString& text, bool largeFont, int id)
    {
        Shape s;
        s.ShapeKind = Kind::LabelBox;
        s.Rect = QRect(Clamp(x), Clamp(y), LabelWidth, LabelHeight);
        s.Text = text;
        s.LargeFont = largeFont;
        s.EventId = id;
        shapes << s;
    };
    auto text = [&](Kind kind, qint64 x, qint64 y, const QString& string, const QColor& colour)
    {
        Shape s;
        s.ShapeKind = kind;
        // Text rectangles take their size from the normal font's advance and height, so Size
        // counts them as they are drawn.
        s.Rect = QRect(Clamp(x), Clamp(y), normal.horizontalAdvance(string), normal.height());
        s.Text = string;
        s.Colour = colour;
        shapes << s;
    };

    // Each node's shapes, then its children's, depth first on an explicit stack (in the order a
    // recursive walk would give them: the painting order).
    struct Place
    {
        const Node* node;
        qint64 x;
        qint64 y;
        int d;
    };
    // The hazard starts at x 10 and y 40·2^(D−1) + 30, which grows with D as the branches' spread
    // does: for D = 2, y is 110.
    std::vector<Place> stack{{m_Root.get(), 10, 40 * Power2(D - 1) + 30, 0}};
    while (!stack.empty())
    {
        const auto [nodePointer, x, y, d] = stack.back();
        stack.pop_back();
        const Node& node = *nodePointer;
        std::vector<Place> next;
        switch (node.NodeKind)
        {
        case Node::Kind::Hazard:
            label(x + 35, y - 50, node.Label, true, 0);
            box(Kind::HazardIcon, x, y - 50, 32, 32);
            box(Kind::EventBox, x, y - 7, 14, 14);
            line(x, y, x + 90, y);
            for (const auto& child : node.Children)
                next.push_back({child.get(), x + 90, y, 1});
            break;
        case Node::Kind::Event:
        {
            // The branch spread halves at each level: with D = 3, a level-1 event puts its
            // children 22·4 = 88 above and below it, a level-2 event 44, and a level-3 event 22.
            const qint64 t = 22 * Power2(D - d);
            box(Kind::EventBox, x, y - 7, 14, 14, node.EventId);
            label(x + 11, y + 5, node.Label, false, node.EventId);
            line(x, y, x + 90, y);
            // A branch with no stored child is drawn only 40 pixels long, whatever t is; the
            // safe-end row also sits 40 pixels off.
            const bool noChild = Node::HasStoredChild(node.No);
            const qint64 h = noChild ? t : 40;
            line(x + 90, y, x + 90, y + h);
            text(Kind::OpaqueText, x + 95, y + h + 5, QStringLiteral("NO"), Qt::black);
            text(Kind::Text, x + 93, y + h + 18, BranchProbabilityText(1 - node.YesProbability),
                 Qt::black);
            line(x + 90, y + h, x + 125, y + h);
            const bool yesChild = Node::HasStoredChild(node.Yes);
            const qint64 r = yesChild ? t : 40;
            line(x + 90, y, x + 90, y - r);
            text(Kind::OpaqueText, x + 95, y - r - 15, QStringLiteral("YES"), Qt::black);
            text(Kind::Text, x + 95, y - r - 30, BranchProbabilityText(node.YesProbability),
                 Qt::black);
            line(x + 90, y - r, x + 125, y - r);
            if (showSafeEnds)
            {
                // Safe ends are laid out only on branches without stored rows. An event at level d
                // sits at x = 100 + 125(d−1), so left = x + 160 + 125(D−d) = 135 + 125·D, which
                // puts every safe circle in one column.
                const qint64 length = qMax<qint64>(0, qint64(D - d) * LevelStep + 35);
                for (const auto& [empty, branchY] :
                     {std::pair{!yesChild, y - 40}, std::pair{!noChild, y + 40}})
                {
                    if (!empty)
                        continue;
                    const qint64 left = x + 125 + length;
                    line(x + 125, branchY, left, branchY);
                    box(Kind::SafeCircle, left, branchY - 20, 40, 40);
                    text(Kind::Text, left + 8, branchY - 5, QStringLiteral("Safe"), SafeGreen);
                    text(Kind::Text, left + 45, branchY - 5, safeLabel, SafeGreen);
                }
            }
            for (const auto& child : node.Yes)
                next.push_back({child.get(), x + 125, y - t, d + 1});
            for (const auto& child : node.No)
                next.push_back({child.get(), x + 125, y + t, d + 1});
            break;
        }
        case Node::Kind::Accident:
        {
            // Accidents line up in one column: an accident placed at x = 100 + 125(d−1) gets end =
            // x + 125(D−d+1) + 30 = 130 + 125·D. With D = 2, a level-1 and a level-2 accident both
            // have their ellipse at 380.
            const qint64 end = x + qint64(D - d + 1) * LevelStep + 30;
            line(x, y, end, y);
            box(Kind::AccidentEllipse, end, y - 20, 70, 40, node.EventId);
            text(Kind::Text, end + 13, y - 5, QStringLiteral("Accident"), AccidentRed);
            label(end + 75, y - 15, node.Label, false, node.EventId);
            break;
        }
        case Node::Kind::SafeEnd:
            break;
        }
        // Reversed as in ItemLabels, so shapes come out node by node in pre-order, and later
        // shapes paint over earlier ones.
        stack.insert(stack.end(), next.rbegin(), next.rend());
    }
    return shapes;
}

QPoint CEventTreeDiagram::Extent() const
{
    QPoint extent;
    // Only label boxes count, at their full 80 by 110 size; an empty diagram gives (0, 0).
    for (const Shape& shape : Layout())
    {
        if (shape.ShapeKind == Shape::Kind::LabelBox)
            extent = QPoint(qMax(extent.x(), shape.Rect.right() + 1),
                            qMax(extent.y(), shape.Rect.bottom() + 1));
    }
    return extent;
}

QSize CEventTreeDiagram::Size() const
{
    const QList<Shape> shapes = Layout();
    if (shapes.isEmpty())
        return QSize();
    const QFontMetrics normal(DiagramFont(false));
    const QFontMetrics large(DiagramFont(true));
    int right = 0;
    int bottom = 0;
    for (const Shape& shape : shapes)
    {
        QRect rect = shape.Rect;
        if (shape.ShapeKind == Shape::Kind::LabelBox)
        {
            // Only as much of the box as its wrapped text fills.
            const QFontMetrics& metrics = shape.LargeFont ? large : normal;
            const QRect used = metrics.boundingRect(
                QRect(rect.topLeft(), QSize(LabelWidth, 100000)), Qt::TextWordWrap, shape.Text);
            // The box's height is cut to the wrapped text's height and kept between 1 and the full
            // 110 pixels.
            rect.setHeight(qBound(1, used.height(), LabelHeight));
        }
        right = qMax(right, rect.right() + 1);
        bottom = qMax(bottom, rect.bottom() + 1);
    }
    // The 10-pixel margin goes on the right and bottom only. An empty layout returns an empty
    // size, which makes Render return a null image.
    return QSize(right + 10, bottom + 10);
}

void CEventTreeDiagram::Paint(QPainter& painter, const QPoint& origin) const
{
    using Kind = Shape::Kind;
    const QList<Shape> shapes = Layout();
    // The painter's state is saved so that the origin shift, hints, pens and brushes set here do
    // not reach the caller.
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Crisp, unsmoothed text and lines, as the diagram has always looked; it also keeps the
    // picture to a few colours, which makes the report's copy small.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QPen linePen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QFont normal = DiagramFont(false);
    const QFont large = DiagramFont(true);
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    for (const Shape& shape : shapes)
    {
        switch (shape.ShapeKind)
        {
        case Kind::Line:
            painter.setPen(linePen);
            painter.drawLine(shape.From, shape.To);
            break;
        case Kind::EventBox:
        {
            // A raised bevel drawn one pixel inside the rectangle: light top and left edges, dark
            // bottom and right edges.
            const QRect r = shape.Rect.adjusted(0, 0, -1, -1);
            painter.setPen(QPen(LightEdge, 1));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(QPen(DarkEdge, 1));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            break;
        }
        case Kind::LabelBox:
            painter.save();
            // The text is clipped to the 80 by 110 box and drawn on opaque white, so it covers any
            // lines behind it.
            painter.setClipRect(shape.Rect);
            painter.setFont(shape.LargeFont ? large : normal);
            painter.setPen(Qt::black);
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.setBackground(Qt::white);
            painter.drawText(QRectF(shape.Rect), shape.Text, wrap);
            painter.restore();
            break;
        case Kind::OpaqueText:
            // The YES and NO marks blank their rectangle to white first, then draw like plain
            // text.
            painter.fillRect(shape.Rect, Qt::white);
            [[fallthrough]];
        case Kind::Text:
            painter.setFont(normal);
            painter.setPen(shape.Colour);
            painter.drawText(shape.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                             shape.Text);
            break;
        case Kind::AccidentEllipse:
        case Kind::SafeCircle:
            painter.setPen(linePen);
            painter.setBrush(Qt::white);
            // Shrunk by a pixel on each side and filled white; the brush is reset afterwards so
            // that later shapes are not filled.
            painter.drawEllipse(shape.Rect.adjusted(1, 1, -1, -1));
            painter.setBrush(Qt::NoBrush);
            break;
        case Kind::HazardIcon:
        {
            // A warning sign: yellow triangle, black rim and exclamation mark.
            const QRectF r = QRectF(shape.Rect).adjusted(2, 3, -2, -3);
            QPainterPath triangle;
            triangle.moveTo(r.center().x(), r.top());
            triangle.lineTo(r.right(), r.bottom());
            triangle.lineTo(r.left(), r.bottom());
            triangle.closeSubpath();
            // Antialiasing is turned on for the icon alone and then off again, leaving every other
            // shape unsmoothed.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(Qt::black, 1.5));
            painter.setBrush(QColor(255, 204, 0));
            painter.drawPath(triangle);
            painter.setBrush(Qt::black);
            painter.setPen(Qt::NoPen);
            const double cx = r.center().x();
            painter.drawRect(QRectF(cx - 1.5, r.top() + 9, 3, 10));
            painter.drawEllipse(QPointF(cx, r.bottom() - 4), 1.8, 1.8);
            painter.setBrush(Qt::NoBrush);
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
        }
    }
    painter.restore();
}

QImage CEventTreeDiagram::Render() const
{
    const QSize size = Size();
    if (size.isEmpty())
        return QImage();
    // Scaled down only when the longer side passes MaxPictureSide: a 16000 by 4000 diagram gets a
    // scale of 0.5 and an 8000 by 2000 image, while smaller diagrams are drawn at 1:1.
    const double scale = qMin(1.0, double(MaxPictureSide) / qMax(size.width(), size.height()));
    const QSize pixels(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    // White is all bits set in RGB32: the C library's fill is several times quicker than
    // QImage::fill on a picture of megabytes.
    std::memset(image.bits(), 0xff, size_t(image.sizeInBytes()));
    QPainter painter(&image);
    if (scale < 1.0)
        painter.scale(scale, scale);
    Paint(painter);
    painter.end();
    return image;
}

bool CEventTreeDiagram::SavePicture(QString* error, QImage* written) const
{
    // With nothing built there is nothing to draw: the reason is given and no file is touched.
    if (IsEmpty())
    {
        if (error)
            *error = QStringLiteral("There is no event tree to draw.");
        return false;
    }
    const QImage image = Render();
    if (!SavePicture(image, error))
        return false;
    // The image goes back to the caller only after it has been written.
    if (written)
        *written = image;
    return true;
}

bool CEventTreeDiagram::SavePictureIntoExistingFolder() const
{
    // An empty diagram or a missing folder returns false without drawing and without a message.
    return !IsEmpty() && QDir(CDataPaths::EventTreeDir()).exists() &&
           SavePicture(Render(), nullptr);
}

bool CEventTreeDiagram::SavePicture(const QImage& picture, QString* error) const
{
    auto fail = [&](const QString& reason)
    {
        if (error)
            *error = reason;
        return false;
    };
    // The folder is made first, so a failure there stops before anything is encoded.
    if (!CDataPaths::MakeFolder(CDataPaths::EventTreeDir(), error))
        return false;
    const QString path = CDataPaths::EventTreePicturePath(m_HazardId);
    // Run-length coded: a large tree's picture is megabytes as a plain bitmap.
    const QByteArray bytes = CRle8Bitmap::Encode(picture);
    // An empty encoding counts as a failure, and no file is written.
    if (bytes.isEmpty())
        return fail(QStringLiteral("Cannot encode the picture of %1.")
                        .arg(QFileInfo(path).absoluteFilePath()));
    // Drawn again whenever it is missing: not worth a wait for the disk.
    QString reason;
    if (!CWholeFile::Write(path, bytes, &reason, CWholeFile::Durability::Cached))
        return fail(
            QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).absoluteFilePath(), reason));
    return true;
}
