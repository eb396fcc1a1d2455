#pragma once

#include "common/ui/ContextHelp.h"

#include <QAbstractScrollArea>

#include <memory>

class CEventTreeDiagram;
class CApplicationState;
class QMenu;

// The "View Event Tree" pane: the diagram of the current hazard's event tree, scrolled over the
// diagram's extent. Painted unscrolled, it keeps the hazard's picture file EventTree/<Haz_ID>.bmp
// up to date; its context menu opens that picture on the desktop.
class CEventTreeView : public QAbstractScrollArea, public CContextHelp
{
    Q_OBJECT
public:
    explicit CEventTreeView(CApplicationState& app, QWidget* parent = nullptr);
    ~CEventTreeView() override;

    // Lays out the diagram of the session's current hazard, back at the top left.
    void BuildDiagram();
    void ClearDiagram();
    // Draws the hazard shown again from the store, where it is scrolled to.
    void FollowModel();
    // Repaints, with the scroll range taken again: the safe ends a run adds widen the diagram.
    void RepaintDiagram();
    int BuiltHazardId() const;

    CEventTreeDiagram& Diagram() const { return *m_Diagram; }
    // The area the scroll bars cover: the diagram's extent with the margins below and right.
    QSize ContentSize() const;

    static constexpr int LineStep = 20;
    static constexpr int PageStep = 50;
    static constexpr int PageDownStep = 200; // a page down goes further than a page up

    // "Open with" > "Paint": back to the top left, the picture written now, and opened.
    void OnOpenWithPaint();
    // The context menu as it would open; null when the diagram is empty (for the tests too).
    QMenu* CreateContextMenu(QWidget* parent);
    QString OnContextHelp() override;
    // How many times the picture file has been written (for the tests).
    int PicturesWritten() const { return m_PicturesWritten; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateScrollBars();
    // Writes the picture when the drawing changed since the last one or the file is gone.
    void WritePicture(bool always);

    CApplicationState& m_App;
    std::unique_ptr<CEventTreeDiagram> m_Diagram;
    int m_Generation = 0;   // counts the builds, so that a new drawing is written again
    QString m_WrittenState; // what the last picture showed
    int m_PicturesWritten = 0;
};
