/*
 * Shows the event tree diagram drawn by CEventTreeDiagram in a scroll area, offsetting the paint
 * origin by the scroll bar values instead of scrolling pixels. Building, following the model and
 * clearing each count up m_Generation and set the bars' ranges from the diagram's extent plus
 * margins. A paint with both bars at zero also calls WritePicture, which writes the picture file
 * only when a key of hazard, generation, results and name has changed or the file is gone. The
 * context menu's Paint entry writes the file again and opens it with the desktop.
 */
#include "event_tree_views/ui/EventTreeView.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/DesktopOpener.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/ContextMenuPlace.h"
#include "event_tree_views/EventTreeDiagram.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ModelUndo.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace
{
// Margins past the extent, and how much room the extent needs before a bar shows at all.
constexpr int BottomMargin = 170;
// The extent plus this room must reach the page height before the vertical bar shows.
constexpr int BottomRoom = 150;
constexpr int RightMargin = 80;
constexpr int RightRoom = 20;

// With extent 900, room 150, margin 170 and page 1000, 1050 reaches the page, so the range is 0 to
// 70; with extent 800 the bar is emptied and set back to 0.
void SetRange(QScrollBar* bar, int extent, int room, int margin, int page)
{
    if (extent + room < page)
    {
        bar->setRange(0, 0);
        bar->setValue(0);
        return;
    }
    bar->setRange(0, qMax(0, extent + margin - page));
    bar->setPageStep(CEventTreeView::PageStep);
}
} // namespace

CEventTreeView::CEventTreeView(CApplicationState& app, QWidget* parent)
    : QAbstractScrollArea(parent), m_App(app), m_Diagram(std::make_unique<CEventTreeDiagram>(app))
{
    setObjectName(QStringLiteral("diagramView"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    {
        bar->setSingleStep(LineStep);
        bar->setPageStep(PageStep);
    }
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("View Event Tree"));
    // The drawing follows the model: an undo, a redo or another program's change may have
    // changed the tree drawn.
    CModelEvents& events = app.Undo().Events();
    connect(&events, &CModelEvents::Settled, this, &CEventTreeView::FollowModel);
    connect(&events, &CModelEvents::Reloaded, this, &CEventTreeView::FollowModel);
    connect(&events, &CModelEvents::Written, this, &CEventTreeView::FollowModel);
    QScrollBar* vertical = verticalScrollBar();
    // A page down from the bar moves by PageDownStep instead of the page step, no further than the
    // maximum; other actions keep their own steps.
    connect(vertical, &QScrollBar::actionTriggered, this,
            [vertical](int action)
            {
                if (action == QAbstractSlider::SliderPageStepAdd)
                    vertical->setSliderPosition(
                        qMin(vertical->maximum(),
                             vertical->value() + PageDownStep)); // clamped at the limit
            });
}

CEventTreeView::~CEventTreeView() {}

int CEventTreeView::BuiltHazardId() const
{
    return m_Diagram->HazardId();
}

void CEventTreeView::BuildDiagram()
{
    m_Diagram->BuildDiagram(m_App.m_Session.CurrentHazardId(), m_App.m_Session.CurrentHazardName());
    // A new generation changes the key WritePicture compares, so the next top-left paint writes
    // the file again.
    ++m_Generation;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    RepaintDiagram();
}

void CEventTreeView::FollowModel()
{
    // Zero means nothing is built, so there is nothing to follow.
    const int shown = m_Diagram->HazardId();
    if (shown == 0)
        return;
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // Rebuilt for the hazard and label already shown, not the session's current hazard.
    m_Diagram->BuildDiagram(shown, m_Diagram->RootLabel());
    ++m_Generation;
    RepaintDiagram();
    // Restored after the ranges are reset; a value past the new range is clamped to it.
    horizontalScrollBar()->setValue(scrolled.x());
    verticalScrollBar()->setValue(scrolled.y());
}

void CEventTreeView::ClearDiagram()
{
    m_Diagram->Clear();
    ++m_Generation;
    RepaintDiagram();
}

void CEventTreeView::RepaintDiagram()
{
    UpdateScrollBars();
    viewport()->update();
}

QSize CEventTreeView::ContentSize() const
{
    // An empty diagram has an invalid size.
    if (m_Diagram->IsEmpty())
        return QSize();
    const QPoint extent = m_Diagram->Extent();
    return QSize(extent.x() + RightMargin, extent.y() + BottomMargin);
}

void CEventTreeView::UpdateScrollBars()
{
    // An empty diagram counts as zero extent, so both bars empty once the page is larger than the
    // room.
    const QPoint extent = m_Diagram->IsEmpty() ? QPoint() : m_Diagram->Extent();
    const QSize page = viewport()->size();
    SetRange(horizontalScrollBar(), extent.x(), RightRoom, RightMargin, page.width());
    SetRange(verticalScrollBar(), extent.y(), BottomRoom, BottomMargin, page.height());
}

void CEventTreeView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (m_Diagram->IsEmpty())
        return;
    // Negative scroll values move the origin so the scrolled part lands in the viewport.
    m_Diagram->Paint(painter,
                     QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
    // The picture file is refreshed only from a paint with both bars at zero.
    if (horizontalScrollBar()->value() == 0 && verticalScrollBar()->value() == 0)
        WritePicture(false);
}

void CEventTreeView::WritePicture(bool always)
{
    // The whole diagram, not only what the pane shows; written again only when the drawing
    // changed (another build, the run's safe ends) or the file went away.
    const QString state =
        QStringLiteral("%1/%2/%3/%4")
            .arg(QString::number(m_Diagram->HazardId()), QString::number(m_Generation),
                 QString::number(m_App.m_Session.ResultsValid()),
                 m_App.m_Session.CurrentHazardName());
    const QString path = CDataPaths::EventTreePicturePath(m_Diagram->HazardId());
    // A forced write skips the comparison.
    if (!always && state == m_WrittenState && QFileInfo::exists(path))
        return;
    // A missing folder or a file that cannot be written means no picture, and nothing said.
    m_WrittenState.clear();
    if (!m_Diagram->SavePictureIntoExistingFolder())
        return;
    m_WrittenState = state;
    // Counts the files actually written.
    ++m_PicturesWritten;
}

void CEventTreeView::OnOpenWithPaint()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    RepaintDiagram();
    // repaint paints at once, running paintEvent at the top-left before the forced write below.
    viewport()->repaint();
    if (m_App.m_Session.CurrentHazardId() == 0 || m_Diagram->IsEmpty())
        return;
    // Written now whatever was written before: the paint program opens what is on the disk.
    const QString path = CDataPaths::EventTreePicturePath(m_App.m_Session.CurrentHazardId());
    QString error;
    if (!m_Diagram->SavePicture(&error))
    {
        CPrompter::Message(
            QStringLiteral("Unable to write the event tree picture %1\n%2").arg(path, error));
        return;
    }
    // Opens the file written with the desktop's handler for it.
    CDesktopOpener::Open(QUrl::fromLocalFile(path));
}

QMenu* CEventTreeView::CreateContextMenu(QWidget* parent)
{
    // An empty diagram gives no menu, and contextMenuEvent then shows nothing.
    if (m_Diagram->IsEmpty())
        return nullptr;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("diagramMenu"));
    QMenu* openWith = menu->addMenu(QStringLiteral("&Open with"));
    openWith->setObjectName(QStringLiteral("openWithMenu"));
    QAction* paint = openWith->addAction(QStringLiteral("&Paint"));
    // The action carries its command id as data.
    paint->setData(CommandId::OpenWithPaint);
    connect(paint, &QAction::triggered, this, &CEventTreeView::OnOpenWithPaint);
    return menu;
}

void CEventTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu(this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A mouse request opens at the pointer; a keyboard one opens 20 pixels into the viewport.
    menu->popup(event->reason() == QContextMenuEvent::Mouse
                    ? event->globalPos()
                    : viewport()->mapToGlobal(QPoint(20, 20)));
}

void CEventTreeView::keyPressEvent(QKeyEvent* event)
{
    if (CContextMenuPlace::OpenOnShiftF10(*this, *event))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

QString CEventTreeView::OnContextHelp()
{
    return m_Diagram->IsEmpty() ? HelpTopics::MainWindow : HelpTopics::EventTreeView;
}

void CEventTreeView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes the page, so the ranges are worked out again.
    UpdateScrollBars();
}

// Nothing is shifted: paintEvent reads the bar values, so a full repaint is enough.
void CEventTreeView::scrollContentsBy(int, int)
{
    viewport()->update();
}
