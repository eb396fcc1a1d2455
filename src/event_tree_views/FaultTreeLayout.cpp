/*
 * Lays out one page of a fault tree diagram from the stored rows. OfGate grows the page from its
 * top gate breadth first, deciding for each gate it meets whether that gate's inputs are drawn
 * here or the gate becomes a transfer. It then gives every box a column and a level, and derives
 * the connecting lines and the page size from those places. The OfTree and row-based overloads
 * only find a tree's top, or build a CFaultTreeNames index, before calling OfGate. Pages chains
 * OfGate over the transfers it finds, and the remaining methods are lookups over the finished
 * boxes.
 */
#include "event_tree_views/FaultTreeLayout.h"

#include "common/NumberText.h"
#include "event_tree_views/FaultTreeNames.h"
#include "model_store/FaultTreeRows.h"
#include "risk_analysis/StoredFaultTrees.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace
{
// Horizontal distance between neighbouring leaf columns: 150 + 20 = 170 pixels.
constexpr int SlotWidth = CFaultTreeLayout::BoxWidth + CFaultTreeLayout::ColumnGap;
// A node's label, stem and symbol stacked: 68 + 8 + 38 = 114 pixels.
constexpr int NodeHeight =
    CFaultTreeLayout::LabelHeight + CFaultTreeLayout::Stem + CFaultTreeLayout::SymbolHeight;
// The next level starts 114 + 40 = 154 pixels below the previous one.
constexpr int LevelStep = NodeHeight + CFaultTreeLayout::LevelGap;

// Any kind not in the table, including an empty one, maps to Missing, so such a node draws and
// reports as missing although its kind and description are kept.
CFaultTreeLayout::Symbol SymbolOf(const QString& kind)
{
    using S = CFaultTreeLayout::Symbol;
    static const QHash<QString, S> symbols = {
        {QStringLiteral("and"), S::And},         {QStringLiteral("or"), S::Or},
        {QStringLiteral("atleast"), S::AtLeast}, {QStringLiteral("not"), S::Not},
        {QStringLiteral("xor"), S::Xor},         {QStringLiteral("nand"), S::Nand},
        {QStringLiteral("nor"), S::Nor},         {CFaultTreeRows::Basic, S::Basic},
        {CFaultTreeRows::House, S::House}};
    return symbols.value(kind, S::Missing);
}
} // namespace

// Makes the boxes of one page from the rows.
struct CFaultTreeLayout::Build
{
    // References only: the names, and the rows they refer to, must outlive the Build, which lives
    // within one OfGate call.
    const CFaultTreeNames& Names;
    const CFaultTreeRows& Rows;

    explicit Build(const CFaultTreeNames& names) : Names(names), Rows(names.Rows()) {}

    int Index(const QString& name) const { return Names.Index(name); }

    // A box of the node of that name, without its place.
    Box MakeBox(const QString& name, int parent, int level) const
    {
        Box box;
        box.Name = name;
        box.Parent = parent;
        box.Level = level;
        const int index = Index(name);
        // A name with no node gets only its name, parent, level and this description; its Shape
        // stays Missing and its rectangles are set later.
        if (index < 0)
        {
            box.Description = QStringLiteral("There is no gate or event of this name.");
            return box;
        }
        const CFaultTreeRows::Node& row = Rows.nodes[index];
        box.Kind = row.kind;
        box.Shape = SymbolOf(row.kind);
        box.Description = row.description;
        // Uses counts every gate input and tree top in the rows, not just this page, so a node met
        // once here can still be marked shared.
        box.Shared = Names.Uses(index) > 1;
        // At most one of Value and KOfN is filled, by shape: an atleast row with min 2 and three
        // inputs gets KOfN "2/3", and other gates get neither.
        if (box.Shape == Symbol::Basic)
            box.Value = FormatScientific(
                CStoredFaultTrees::Probability(row.probability, row.rate, row.exposure));
        else if (box.Shape == Symbol::House)
            box.Value = row.state ? QStringLiteral("true") : QStringLiteral("false");
        else if (box.Shape == Symbol::AtLeast)
            box.KOfN = QStringLiteral("%1/%2").arg(row.min).arg(row.inputs.size());
        return box;
    }
};

// Each row-based overload builds a temporary name index for one page; the CFaultTreeNames
// overloads let several pages share one index.
CFaultTreeLayout CFaultTreeLayout::OfTree(const CFaultTreeRows& rows, const QString& tree)
{
    return OfTree(CFaultTreeNames(rows), tree, Options());
}

CFaultTreeLayout CFaultTreeLayout::OfGate(const CFaultTreeRows& rows, const QString& gate)
{
    return OfGate(CFaultTreeNames(rows), gate, Options());
}

CFaultTreeLayout CFaultTreeLayout::OfTree(const CFaultTreeRows& rows, const QString& tree,
                                          const Options& options)
{
    return OfTree(CFaultTreeNames(rows), tree, options);
}

CFaultTreeLayout CFaultTreeLayout::OfGate(const CFaultTreeRows& rows, const QString& gate,
                                          const Options& options)
{
    return OfGate(CFaultTreeNames(rows), gate, options);
}

CFaultTreeLayout CFaultTreeLayout::OfTree(const CFaultTreeNames& names, const QString& tree,
                                          const Options& options)
{
    // The first tree with the name gives the top; an unknown name yields a default, empty layout.
    for (const CFaultTreeRows::Tree& row : names.Rows().trees)
    {
        if (row.name == tree)
            return OfGate(names, row.top, options);
    }
    return {};
}

CFaultTreeLayout CFaultTreeLayout::OfGate(const CFaultTreeNames& names, const QString& gate,
                                          const Options& options)
{
    CFaultTreeLayout layout;
    // An empty gate name gives an empty page with no top; any other name, even one with no node,
    // gives at least the top box.
    if (gate.isEmpty())
        return layout;
    const Build build(names);
    const CFaultTreeRows& rows = names.Rows();
    layout.m_Top = gate;
    std::vector<Box>& boxes = layout.m_Boxes;
    // The top is index 0 with Parent -1 and Level 0, so the later test "parent != 0" means "not
    // the page's top".
    boxes.push_back(build.MakeBox(gate, -1, 0));

    // Which gates are drawn in place, breadth first, so that the budget goes to the upper levels:
    // a gate whose inputs would take the page past it becomes a transfer (but the page's top
    // and the gates the caller wants in place).
    QSet<QString> drawn{gate};
    // A budget of zero or less counts as 1, so only the top's inputs are sure of a place.
    const int budget = std::max(1, options.PageBudget);
    int count = 1;
    std::deque<int> queue;
    if (boxes.front().IsGate())
        queue.push_back(0);
    while (!queue.empty())
    {
        const int parent = queue.front();
        queue.pop_front();
        // Only gates are queued, and a gate's Shape came from an existing row, so this lookup
        // always finds one.
        const CFaultTreeRows::Node& row = rows.nodes[build.Index(boxes[size_t(parent)].Name)];
        // With the default budget of 150, a count of 140 and a gate with 12 inputs give 152, so
        // that gate becomes a transfer and its inputs are skipped. The top always expands, and
        // MaxBoxes stops growth even for InPlace gates.
        const qsizetype grown = count + row.inputs.size();
        if (parent != 0 &&
            (grown > MaxBoxes || (grown > budget && !options.InPlace.contains(row.name))))
        {
            // The box was queued as in place; marking it a transfer here leaves it without
            // children, so it becomes a leaf below and Pages opens its own page.
            boxes[size_t(parent)].Transfer = true;
            continue;
        }
        count += int(row.inputs.size());
        for (const QString& input : row.inputs)
        {
            Box box = build.MakeBox(input, parent, boxes[size_t(parent)].Level + 1);
            // A gate the caller wants in place is drawn again where it is met again, but never
            // under itself.
            auto underItself = [&boxes, &input](int above)
            {
                for (; above >= 0; above = boxes[size_t(above)].Parent)
                {
                    if (boxes[size_t(above)].Name == input)
                        return true;
                }
                return false;
            };
            // Non-gates are never in place, and a gate in Transfers is always a transfer.
            // Otherwise a gate's first meeting on the page draws it in place, and a later meeting
            // does so only if it is in InPlace and not its own ancestor. The top is in drawn from
            // the start, so meeting it again gives a transfer unless it is in InPlace.
            const bool inPlace = box.IsGate() && !options.Transfers.contains(input) &&
                                 (!drawn.contains(input) ||
                                  (options.InPlace.contains(input) && !underItself(parent)));
            box.Transfer = box.IsGate() && !inPlace;
            const int index = int(boxes.size());
            // Indices grow with push_back, so every child's index is larger than its parent's; the
            // backward pass below relies on this.
            boxes[size_t(parent)].Children.push_back(index);
            boxes.push_back(std::move(box));
            if (inPlace)
            {
                drawn.insert(input);
                queue.push_back(index);
            }
        }
    }

    // Places: the leaves of the page side by side in depth-first order, each gate centred over
    // its inputs, so that no two subtrees share a column.
    std::vector<double> column(boxes.size(), 0.0);
    // Next free leaf column; at the end it holds the number of leaf columns across the page.
    int nextColumn = 0;
    // Depth first with an explicit stack: children are pushed in reverse, so the first input is
    // popped first and gets the leftmost column. Leaves are basic and house events, missing boxes,
    // transfers and in-place gates with no inputs.
    std::vector<int> stack{0};
    while (!stack.empty())
    {
        const int index = stack.back();
        stack.pop_back();
        const Box& box = boxes[size_t(index)];
        if (box.Children.empty())
            column[size_t(index)] = nextColumn++;
        stack.insert(stack.end(), box.Children.rbegin(), box.Children.rend());
    }
    int levels = 1;
    // Children come after their parent, so going backwards places every gate's inputs first.
    for (size_t i = boxes.size(); i-- > 0;)
    {
        Box& box = boxes[i];
        if (!box.Children.empty())
            column[i] =
                (column[size_t(box.Children.front())] + column[size_t(box.Children.back())]) / 2.0;
        levels = std::max(levels, box.Level + 1);
        const int left = Margin + int(column[i] * SlotWidth);
        // Level 2, for example, starts at top = 20 + 2 * 154 = 328.
        const int top = Margin + box.Level * LevelStep;
        box.Label = QRect(left, top, BoxWidth, LabelHeight);
        // A missing box has only its label; its SymbolRect stays an empty QRect, so BoxAt cannot
        // hit it there and no lines start from it.
        if (!box.Missing())
        {
            box.SymbolRect = QRect(left + (BoxWidth - SymbolWidth) / 2, top + LabelHeight + Stem,
                                   SymbolWidth, SymbolHeight);
            box.Rect = box.Label.united(box.SymbolRect);
        }
        else
            box.Rect = box.Label;
    }

    // The lines: label to symbol, and each gate's output down to a bus over its inputs.
    std::vector<Line>& lines = layout.m_Lines;
    lines.reserve(boxes.size() * 2);
    for (const Box& box : boxes)
    {
        if (box.Missing())
            continue;
        // Every vertical line of a node runs through the centre of its label; QRect::bottom() is
        // the last pixel inside the rectangle, hence the +1.
        const int x = box.Label.left() + BoxWidth / 2;
        lines.push_back({QPoint(x, box.Label.bottom() + 1), QPoint(x, box.SymbolRect.top())});
        if (box.Children.empty())
            continue;
        // The bus runs halfway through the gap to the next level: with the default sizes it is 134
        // pixels below the gate's label top, and the inputs' labels begin at 154.
        const int busY = box.SymbolRect.bottom() + 1 + LevelGap / 2;
        lines.push_back({QPoint(x, box.SymbolRect.bottom() + 1), QPoint(x, busY)});
        int leftmost = x;
        int rightmost = x;
        for (const int child : box.Children)
        {
            const QRect& label = boxes[size_t(child)].Label;
            const int childX = label.left() + BoxWidth / 2;
            leftmost = std::min(leftmost, childX);
            rightmost = std::max(rightmost, childX);
            lines.push_back({QPoint(childX, busY), QPoint(childX, label.top())});
        }
        // A single input directly under its gate needs no horizontal bus segment.
        if (leftmost != rightmost)
            lines.push_back({QPoint(leftmost, busY), QPoint(rightmost, busY)});
    }
    // Three leaf columns over two levels give 2*20 + 3*170 - 20 = 530 by 2*20 + 2*154 - 40 = 308
    // pixels; the trailing gap is subtracted because nothing follows the last column or level.
    layout.m_Size = QSize(2 * Margin + std::max(1, nextColumn) * SlotWidth - ColumnGap,
                          2 * Margin + levels * LevelStep - LevelGap);
    return layout;
}

std::vector<CFaultTreeLayout> CFaultTreeLayout::Pages(const CFaultTreeNames& names,
                                                      const QString& tree, const Options& options,
                                                      size_t most)
{
    std::vector<CFaultTreeLayout> pages;
    CFaultTreeLayout first = OfTree(names, tree, options);
    // A tree that is not found, or a limit of zero, gives no pages.
    if (first.IsEmpty() || most == 0)
        return pages;
    pages.push_back(std::move(first));
    // Tops that already have a page, so a gate reached as a transfer from several pages, or
    // leading back to the tree's top, gets one page only.
    QSet<QString> opened{pages.front().Top()};
    // Pages are appended while the loop runs, so it also visits the new pages, in breadth-first
    // order; both loops stop once most pages exist.
    for (size_t i = 0; i < pages.size() && pages.size() < most; ++i)
    {
        for (const QString& gate : pages[i].TransferGates())
        {
            if (pages.size() == most)
                break;
            if (!opened.contains(gate))
            {
                opened.insert(gate);
                // OfGate draws the gate in place as its page's top, even when it is listed in
                // options.Transfers.
                pages.push_back(OfGate(names, gate, options));
            }
        }
    }
    return pages;
}

// Linear scan; a name often has several boxes, since a node is drawn wherever it is used.
int CFaultTreeLayout::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < m_Boxes.size(); ++i)
    {
        if (m_Boxes[i].Name == name)
            return int(i);
    }
    return -1;
}

int CFaultTreeLayout::BoxAt(const QPoint& point) const
{
    // The first box in index order whose label or symbol holds the point; the stem between the two
    // rectangles hits nothing.
    for (size_t i = 0; i < m_Boxes.size(); ++i)
    {
        const Box& box = m_Boxes[i];
        if (box.Label.contains(point) || box.SymbolRect.contains(point))
            return int(i);
    }
    return -1;
}

// Keeps the order of first occurrence, which is the order in which Pages opens the transfers'
// pages.
QStringList CFaultTreeLayout::TransferGates() const
{
    QStringList gates;
    QSet<QString> seen;
    for (const Box& box : m_Boxes)
    {
        if (box.Transfer && !seen.contains(box.Name))
        {
            seen.insert(box.Name);
            gates << box.Name;
        }
    }
    return gates;
}
