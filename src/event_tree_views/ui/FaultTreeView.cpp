/*
 * Shows one page of a fault tree's layout in a scroll area, zoomed and scrolled, with a selected
 * box moved by the mouse, the arrow keys or a lookup by name. SetTree, Clear and the transfer
 * navigation change the page stack m_Pages and then call Relayout. Relayout rebuilds m_Layout, the
 * left-to-right order of each level, the scroll range and the selection. Layout geometry is in
 * unzoomed units and scroll values are in zoomed pixels, so ToLayout divides by m_Zoom and
 * painting multiplies by it. Select updates the accessible description and emits NodeSelected, and
 * activating a box either opens a transfer page or emits NodeActivated.
 */
#include "event_tree_views/ui/FaultTreeView.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "common/ui/ContextMenuPlace.h"
#include "common/ui/SaveFileDialog.h"
#include "event_tree_views/FaultTreeNames.h"
#include "event_tree_views/FaultTreePainter.h"
#include "event_tree_views/FaultTreePicture.h"
#include "event_tree_views/ui/FaultTreeSvg.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace
{
// Each zoom step multiplies or divides by 1.25, and two wheel notches at zoom 1.0 give 1.5625.
constexpr double ZoomStep = 1.25;
// The margin is in zoomed pixels, added on every side of the box before its visibility is checked.
constexpr int ScrollMargin = 20; // kept around a box the selection scrolls to
} // namespace

CFaultTreeView::CFaultTreeView(QWidget* parent)
    : QAbstractScrollArea(parent), m_Names(std::make_unique<CFaultTreeNames>(m_Rows))
{
    setObjectName(QStringLiteral("faultTreeView"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("View Fault Tree"));
    // This is the description while nothing is selected; Announce replaces it with the selected
    // box's description.
    setAccessibleDescription(KeysText());
}

CFaultTreeView::~CFaultTreeView() = default;

const QString& CFaultTreeView::KeysText()
{
    // The function-local static is built once, on the first call.
    static const QString text = QStringLiteral(
        "The fault tree drawn from its top gate down. Arrow keys move the selection between "
        "gates and events (Up to the gate above, Down to an input, Left and Right along the "
        "level), Home goes to the top, Enter or a double-click opens the selected node (a "
        "transfer shows its own page, Backspace goes back). Ctrl+wheel, Ctrl++ and Ctrl+- zoom, "
        "Ctrl+0 shows the actual size (100 %); the context menu saves the picture.");
    return text;
}

void CFaultTreeView::SetMenuHook(std::function<void(QMenu&, const QString&)> hook)
{
    m_MenuHook = std::move(hook);
}

void CFaultTreeView::SetTree(const CFaultTreeRows& rows, const QString& tree)
{
    // A tree whose layout came out empty counts as new, so its page stack is reset and it is
    // centred again.
    const bool same = tree == m_Tree && !m_Layout.IsEmpty();
    m_Rows = rows;
    // The names are rebuilt after m_Rows is replaced, so they describe the new rows.
    m_Names = std::make_unique<CFaultTreeNames>(m_Rows);
    m_Tree = tree;
    if (!same)
    {
        m_Pages.clear();
        Relayout(false);
        return;
    }
    // Pages whose gate is gone are closed.
    QSet<QString> gates;
    for (const CFaultTreeRows::Node& node : m_Rows.nodes)
    {
        if (node.IsGate())
            gates.insert(node.name);
    }
    // Only the end of the stack is popped while its gate is missing. For example, pages A, B, C
    // with C removed become A, B.
    while (!m_Pages.isEmpty() && !gates.contains(m_Pages.last()))
        m_Pages.removeLast();
    // The scroll position and the selected node are kept across the edit.
    Relayout(true);
}

void CFaultTreeView::Clear()
{
    m_Rows = CFaultTreeRows();
    m_Names = std::make_unique<CFaultTreeNames>(m_Rows);
    m_Tree.clear();
    m_Pages.clear();
    Relayout(false);
}

void CFaultTreeView::SetValues(const QHash<QString, double>& values)
{
    m_Values = values;
    // A selected box's description includes its value, so the description is refreshed.
    Announce();
    viewport()->update();
}

void CFaultTreeView::Relayout(bool keep)
{
    // The name is read before m_Layout is replaced, because m_Selected indexes the old layout's
    // boxes.
    const QString selected = keep ? SelectedNode() : QString();
    // The position is captured before UpdateScrollBars can clamp it to the new range.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // operator[] inserts default options for a tree seen for the first time. Options are kept per
    // tree, so they survive switching to another tree and back.
    const CFaultTreeLayout::Options& options = m_Options[m_Tree];
    // With no tree the layout is empty, with no transfer opened it is the tree's own page, and
    // otherwise it is the last opened transfer's gate.
    m_Layout = m_Tree.isEmpty()    ? CFaultTreeLayout()
               : m_Pages.isEmpty() ? CFaultTreeLayout::OfTree(*m_Names, m_Tree, options)
                                   : CFaultTreeLayout::OfGate(*m_Names, m_Pages.last(), options);

    // Each level's boxes from left to right, for the arrow keys.
    const std::vector<CFaultTreeLayout::Box>& boxes = m_Layout.Boxes();
    m_Levels.clear();
    m_PlaceInLevel.assign(boxes.size(), 0);
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const int level = boxes[i].Level;
        // Levels are grown on demand, so a level with no boxes stays an empty row.
        if (size_t(level) >= m_Levels.size())
            m_Levels.resize(size_t(level) + 1);
        m_Levels[size_t(level)].push_back(int(i));
    }
    for (std::vector<int>& level : m_Levels)
    {
        // Each row is ordered by the label's left edge. For example, boxes 3, 5 and 7 with lefts
        // 200, 40 and 120 give the row 5, 7, 3 and places 2, 0, 1.
        std::sort(level.begin(), level.end(),
                  [&boxes](int a, int b)
                  { return boxes[size_t(a)].Label.left() < boxes[size_t(b)].Label.left(); });
        for (size_t place = 0; place < level.size(); ++place)
            m_PlaceInLevel[size_t(level[place])] = int(place);
    }

    // The selection is reset directly, because the old index means nothing in the new layout.
    // Without this reset, Select below would return early whenever the kept node had the same
    // index as before.
    m_Selected = -1;
    // The range is set before the saved scroll values are restored, so they are clamped to the new
    // range.
    UpdateScrollBars();
    if (keep)
    {
        horizontalScrollBar()->setValue(scrolled.x());
        verticalScrollBar()->setValue(scrolled.y());
        const int index = m_Layout.IndexOf(selected);
        if (index >= 0)
            Select(index, false);
        else if (!selected.isEmpty())
            emit NodeSelected(QString());
    }
    else
        CentreOnTop();
    Announce();
    viewport()->update();
}

void CFaultTreeView::CentreOnTop()
{
    if (m_Layout.IsEmpty())
        return;
    // The first box is the page's top. For example, a centre x of 500 at zoom 1 in a 400-pixel
    // pane gives a scroll of 300, and a negative result is clamped to 0 by the scroll bar.
    const QRect top = m_Layout.Boxes().front().Rect;
    horizontalScrollBar()->setValue(int(top.center().x() * m_Zoom) - viewport()->width() / 2);
    verticalScrollBar()->setValue(0);
}

QString CFaultTreeView::SelectedNode() const
{
    return m_Selected < 0 ? QString() : m_Layout.Boxes()[size_t(m_Selected)].Name;
}

bool CFaultTreeView::SelectNode(const QString& name)
{
    // The page already shown is searched first.
    int index = m_Layout.IndexOf(name);
    if (index < 0 && !m_Tree.isEmpty())
    {
        // The first of the tree's pages that draws the node, opened through the transfers that
        // lead to it.
        const std::vector<CFaultTreeLayout> pages =
            CFaultTreeLayout::Pages(*m_Names, m_Tree, m_Options[m_Tree], SIZE_MAX);
        // The search finds the first page in the list that draws the node.
        size_t found = 0;
        while (found < pages.size() && pages[found].IndexOf(name) < 0)
            ++found;
        if (found == pages.size())
            return false;
        QStringList path;
        // Walks back to page 0, prepending each page's top gate and moving to the first page that
        // has a transfer to it. For example, page 4 topped by G, opened from page 1 topped by F,
        // which is opened from page 0, gives the path F, G. Page 0 is the tree's own page and is
        // never added.
        for (size_t page = found; page > 0;)
        {
            const QString& gate = pages[page].Top();
            path.prepend(gate);
            // The page that opened it: the first with a transfer to it.
            size_t opener = 0;
            while (!pages[opener].TransferGates().contains(gate))
                ++opener;
            page = opener;
        }
        // The stack becomes the chain of transfers, so Back retraces them.
        m_Pages = path;
        Relayout(false);
        index = m_Layout.IndexOf(name);
    }
    if (index < 0)
        return false;
    Select(index);
    return true;
}

void CFaultTreeView::Select(int box, bool scrollTo)
{
    // Selecting the box already selected neither repaints nor emits NodeSelected.
    if (box == m_Selected)
        return;
    m_Selected = box;
    // A box of -1 clears the selection and never scrolls.
    if (scrollTo && box >= 0)
        ScrollToBox(box);
    Announce();
    viewport()->update();
    emit NodeSelected(SelectedNode());
}

void CFaultTreeView::Announce()
{
    if (m_Selected < 0)
    {
        setAccessibleDescription(KeysText());
        return;
    }
    setAccessibleDescription(
        CFaultTreePainter::Describe(m_Layout.Boxes()[size_t(m_Selected)], m_Values));
}

void CFaultTreeView::Activate(int box)
{
    if (box < 0)
        return;
    const CFaultTreeLayout::Box& chosen = m_Layout.Boxes()[size_t(box)];
    // Transfer boxes open their page within the view, and every other box is passed on through
    // NodeActivated.
    if (chosen.Transfer)
        OpenTransfer(chosen.Name);
    else
        emit NodeActivated(chosen.Name);
}

void CFaultTreeView::OpenTransfer(const QString& gate)
{
    // Opening the gate already at the top of the page would push a duplicate page.
    if (gate.isEmpty() || gate == m_Layout.Top())
        return;
    m_Pages << gate;
    Relayout(false);
    // Relayout has cleared the selection, so the new page's top box (index 0) is selected.
    Select(0);
}

bool CFaultTreeView::Back()
{
    if (m_Pages.isEmpty())
        return false;
    // After going back, the page shown again draws the transfer for the page just left, so that
    // box is selected.
    const QString left = m_Pages.takeLast();
    Relayout(false);
    // Back on the transfer that was opened.
    const int index = m_Layout.IndexOf(left);
    if (index >= 0)
        Select(index);
    return true;
}

void CFaultTreeView::DrawAsTransfer(const QString& gate, bool transfer)
{
    // The reference writes into m_Options, so the choice lasts for this tree. The two sets are
    // kept exclusive of each other.
    CFaultTreeLayout::Options& options = m_Options[m_Tree];
    if (transfer)
    {
        options.InPlace.remove(gate);
        options.Transfers.insert(gate);
    }
    else
    {
        options.Transfers.remove(gate);
        options.InPlace.insert(gate);
    }
    Relayout(true);
}

void CFaultTreeView::SetZoom(double zoom)
{
    // Zooming from code or the keys keeps the layout point at the pane's centre fixed.
    ZoomAround(zoom, QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
}

void CFaultTreeView::ZoomIn()
{
    SetZoom(m_Zoom * ZoomStep);
}

void CFaultTreeView::ZoomOut()
{
    SetZoom(m_Zoom / ZoomStep);
}

void CFaultTreeView::ActualSize()
{
    SetZoom(1.0);
}

void CFaultTreeView::ZoomToFit()
{
    const QSize size = m_Layout.Size();
    if (size.isEmpty())
        return;
    const QSize pane = viewport()->size();
    // The zoom is the smaller of the two fit ratios, capped at 1.0. For example, a 2000×1000 page
    // in an 800×600 pane gives 0.4 and 0.6, so 0.4; ZoomAround still raises it to at least
    // MinZoom.
    SetZoom(qMin(1.0,
                 qMin(double(pane.width()) / size.width(), double(pane.height()) / size.height())));
}

void CFaultTreeView::ZoomAround(double zoom, const QPointF& viewportPoint)
{
    zoom = qBound(MinZoom, zoom, MaxZoom);
    // The layout point is taken at the old zoom, before m_Zoom changes.
    const QPointF fixed = ToLayout(viewportPoint);
    m_Zoom = zoom;
    // The range must grow before the values are set, or they would be clamped to the old range.
    UpdateScrollBars();
    // The fixed point is kept under viewportPoint. For example, at zoom 1 with a scroll of 100, a
    // point at x 200 is layout x 300; at zoom 2 the scroll becomes 600 − 200 = 400.
    horizontalScrollBar()->setValue(qRound(fixed.x() * m_Zoom - viewportPoint.x()));
    verticalScrollBar()->setValue(qRound(fixed.y() * m_Zoom - viewportPoint.y()));
    viewport()->update();
}

QPointF CFaultTreeView::ToLayout(const QPointF& viewportPoint) const
{
    // This is the inverse of the translate-then-scale applied in paintEvent.
    return QPointF((viewportPoint.x() + horizontalScrollBar()->value()) / m_Zoom,
                   (viewportPoint.y() + verticalScrollBar()->value()) / m_Zoom);
}

int CFaultTreeView::BoxAtViewport(const QPoint& point) const
{
    return m_Layout.BoxAt(ToLayout(point).toPoint());
}

void CFaultTreeView::UpdateScrollBars()
{
    const QSize size = m_Layout.Size();
    const QSize pane = viewport()->size();
    // Rounding up keeps the last partial pixel reachable.
    const int width = int(std::ceil(size.width() * m_Zoom));
    const int height = int(std::ceil(size.height() * m_Zoom));
    // The maximum is the content size less the pane size, or 0 when the content fits.
    horizontalScrollBar()->setRange(0, qMax(0, width - pane.width()));
    horizontalScrollBar()->setPageStep(pane.width());
    verticalScrollBar()->setRange(0, qMax(0, height - pane.height()));
    verticalScrollBar()->setPageStep(pane.height());
}

void CFaultTreeView::ScrollToBox(int box)
{
    const QRect rect = m_Layout.Boxes()[size_t(box)].Rect;
    const QRect zoomed(int(rect.left() * m_Zoom) - ScrollMargin,
                       int(rect.top() * m_Zoom) - ScrollMargin,
                       int(rect.width() * m_Zoom) + 2 * ScrollMargin,
                       int(rect.height() * m_Zoom) + 2 * ScrollMargin);
    const QRect shown(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      viewport()->size());
    // A box that is off to the left, or wider than the pane, is aligned to the left edge;
    // otherwise one cut off on the right is aligned to the right edge. The + 1 is needed because
    // QRect::right() is left + width − 1.
    if (zoomed.left() < shown.left() || zoomed.width() > shown.width())
        horizontalScrollBar()->setValue(zoomed.left());
    else if (zoomed.right() > shown.right())
        horizontalScrollBar()->setValue(zoomed.right() - shown.width() + 1);
    if (zoomed.top() < shown.top() || zoomed.height() > shown.height())
        verticalScrollBar()->setValue(zoomed.top());
    else if (zoomed.bottom() > shown.bottom())
        verticalScrollBar()->setValue(zoomed.bottom() - shown.height() + 1);
}

void CFaultTreeView::MoveSelection(int key)
{
    if (m_Layout.IsEmpty())
        return;
    // With no selection any navigation key starts at the top box, as Home does.
    if (m_Selected < 0 || key == Qt::Key_Home)
    {
        Select(0);
        return;
    }
    const CFaultTreeLayout::Box& box = m_Layout.Boxes()[size_t(m_Selected)];
    int next = -1;
    switch (key)
    {
    case Qt::Key_Up:
        next = box.Parent;
        break;
    // Takes the child whose label centre is nearest the gate's, and on a tie the earlier child.
    // For example, a gate centred at 300 with children at 250 and 340 picks 340.
    case Qt::Key_Down:
        // The input right under the gate, else the nearest.
        for (const int child : box.Children)
        {
            const auto distance = [&](int index) {
                return std::abs(m_Layout.Boxes()[size_t(index)].Label.center().x() -
                                box.Label.center().x());
            };
            if (next < 0 || distance(child) < distance(next))
                next = child;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    {
        const std::vector<int>& level = m_Levels[size_t(box.Level)];
        const int place = m_PlaceInLevel[size_t(m_Selected)] + (key == Qt::Key_Left ? -1 : 1);
        // At either end of the level the selection stays put.
        if (place >= 0 && place < int(level.size()))
            next = level[size_t(place)];
        break;
    }
    default:
        break;
    }
    // next stays -1 for Up at the top or Down on a box without children.
    if (next >= 0)
        Select(next);
}

bool CFaultTreeView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
    {
        auto* help = static_cast<QHelpEvent*>(event);
        // The help position is relative to the scroll area itself, so it is mapped into the
        // viewport first.
        const int box = BoxAtViewport(viewport()->mapFrom(this, help->pos()));
        if (box >= 0)
            QToolTip::showText(help->globalPos(),
                               CFaultTreePainter::Describe(m_Layout.Boxes()[size_t(box)], m_Values),
                               this);
        else
            QToolTip::hideText();
        // Returning true consumes the event, so no default tooltip is shown.
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CFaultTreeView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The exposed area is whitened even when there is nothing to draw.
    painter.fillRect(event->rect(), Qt::white);
    if (m_Layout.IsEmpty())
        return;
    // Translate, then scale, so a layout point p lands at p × zoom − scroll, matching ToLayout.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.scale(m_Zoom, m_Zoom);
    CFaultTreePainter::Options options;
    options.Values = m_Values;
    options.Selected = m_Selected;
    // The repainted area is passed to the painter in layout units.
    options.Exposed = painter.transform().inverted().mapRect(QRectF(event->rect())).toAlignedRect();
    CFaultTreePainter::Paint(painter, m_Layout, options);
}

void CFaultTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new pane size changes both the range and the page steps.
    UpdateScrollBars();
}

// The whole viewport is repainted with the new offsets, so dx and dy are not needed.
void CFaultTreeView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CFaultTreeView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // A right press also selects the box, so the context menu that follows is for the clicked
    // node.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    {
        const int box = BoxAtViewport(event->position().toPoint());
        if (box >= 0)
            Select(box, false);
    }
    event->accept();
}

void CFaultTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Activate(BoxAtViewport(event->position().toPoint()));
    event->accept();
}

void CFaultTreeView::wheelEvent(QWheelEvent* event)
{
    // Without Ctrl the wheel scrolls as usual.
    if (!(event->modifiers() & Qt::ControlModifier))
    {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One notch is 120 units, so smaller deltas give 0 steps and are ignored; negative steps zoom
    // out.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        ZoomAround(m_Zoom * std::pow(ZoomStep, steps), event->position());
    event->accept();
}

void CFaultTreeView::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 is handled first, since the keys below do not cover it.
    if (CContextMenuPlace::OpenOnShiftF10(*this, *event))
        return;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key())
    {
    case Qt::Key_Plus:
    // Ctrl+= zooms in as well as Ctrl++.
    case Qt::Key_Equal:
        if (!control)
            break;
        ZoomIn();
        return;
    case Qt::Key_Minus:
        if (!control)
            break;
        ZoomOut();
        return;
    case Qt::Key_0:
        if (!control)
            break;
        ActualSize();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
        // Ctrl with an arrow or Home is left to the base class.
        if (control)
            break;
        MoveSelection(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Activate(m_Selected);
        return;
    case Qt::Key_Backspace:
        Back();
        return;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

QMenu* CFaultTreeView::CreateContextMenu(QWidget* parent, const QString& node)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("faultTreeMenu"));
    // The hook runs first, so the window's entries come before the view's.
    if (m_MenuHook)
        m_MenuHook(*menu, node);
    // With nothing drawn only the hook's entries are offered, and contextMenuEvent discards a menu
    // that ends up empty.
    if (m_Layout.IsEmpty())
        return menu;
    if (!menu->isEmpty())
        menu->addSeparator();
    if (!m_Pages.isEmpty())
    {
        menu->addAction(QStringLiteral("&Back"), this, [this] { Back(); });
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Save Picture as &PNG..."), this,
                    [this] { SavePictureAs(Format::Png); });
    menu->addAction(QStringLiteral("Save Picture as &SVG..."), this,
                    [this] { SavePictureAs(Format::Svg); });
    menu->addAction(QStringLiteral("Save Picture as P&DF..."), this,
                    [this] { SavePictureAs(Format::Pdf); });
    const int index = m_Layout.IndexOf(node);
    // Index 0 is the page's top box, which is not offered as a transfer.
    if (index > 0 && m_Layout.Boxes()[size_t(index)].IsGate())
    {
        menu->addSeparator();
        const bool transfer = m_Layout.Boxes()[size_t(index)].Transfer;
        menu->addAction(transfer ? QStringLiteral("Draw &in Place")
                                 : QStringLiteral("Draw as &Transfer"),
                        this, [this, node, transfer] { DrawAsTransfer(node, !transfer); });
    }
    menu->addSeparator();
    menu->addAction(QStringLiteral("Zoom to &Fit"), this, &CFaultTreeView::ZoomToFit);
    menu->addAction(QStringLiteral("&Actual Size"), this, &CFaultTreeView::ActualSize);
    return menu;
}

void CFaultTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // A mouse menu selects and opens at the pointer. A keyboard menu opens under the selected
    // label's bottom centre, or at 20, 20 in the pane when nothing is selected.
    if (event->reason() == QContextMenuEvent::Mouse)
    {
        const int box = BoxAtViewport(viewport()->mapFrom(this, event->pos()));
        if (box >= 0)
            Select(box, false);
    }
    else if (m_Selected >= 0)
    {
        const QRect rect = m_Layout.Boxes()[size_t(m_Selected)].Label;
        at = viewport()->mapToGlobal(
            QPoint(int(rect.center().x() * m_Zoom) - horizontalScrollBar()->value(),
                   int(rect.bottom() * m_Zoom) - verticalScrollBar()->value()));
    }
    else
        at = viewport()->mapToGlobal(QPoint(20, 20));
    QMenu* menu = CreateContextMenu(this, SelectedNode());
    if (menu->isEmpty())
    {
        delete menu;
        return;
    }
    // popup() does not block, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

bool CFaultTreeView::SavePicture(const QString& path, Format format)
{
    QString reason;
    QByteArray bytes;
    switch (format)
    {
    case Format::Png:
        bytes = CFaultTreePicture::Png(m_Layout, m_Values, &reason);
        break;
    case Format::Pdf:
        bytes = CFaultTreePicture::Pdf(m_Layout, m_Values, &reason);
        break;
    case Format::Svg:
        // The SVG's title is the page's gate, or the tree on its own page.
        bytes =
            CFaultTreeSvg::Bytes(m_Layout, m_Values, m_Pages.isEmpty() ? m_Tree : m_Pages.last());
        break;
    }
    if (CFaultTreePicture::Write(path, bytes, &reason))
    {
        CPrompter::Status(QStringLiteral("Picture saved as %1.").arg(path));
        return true;
    }
    CPrompter::Message(QStringLiteral("Unable to save the picture as %1.\n").arg(path) + reason,
                       CPrompter::Icon::Warning);
    return false;
}

void CFaultTreeView::SavePictureAs(Format format)
{
    // Each run of characters outside letters, digits, "_", "." and "-" becomes one "_"; for
    // example, "Loss of power/A" becomes "Loss_of_power_A".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]+"));
    // On a transfer page the file name joins the tree and the page's gate.
    QString stem = (m_Pages.isEmpty() ? m_Tree : m_Tree + QLatin1Char('-') + m_Pages.last());
    stem.replace(unsafe, QStringLiteral("_"));
    const char* extension = format == Format::Png   ? ".png"
                            : format == Format::Svg ? ".svg"
                                                    : ".pdf";
    const QString filter = format == Format::Png   ? QStringLiteral("PNG picture (*.png)")
                           : format == Format::Svg ? QStringLiteral("SVG drawing (*.svg)")
                                                   : QStringLiteral("PDF document (*.pdf)");
    const QString suggestion =
        QDir(CDataPaths::ReportsDir()).filePath(stem + QString::fromLatin1(extension));
    const QString path =
        CSaveFileDialog::Ask(this, QStringLiteral("Save Picture"), suggestion, filter);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        SavePicture(path, format);
}
