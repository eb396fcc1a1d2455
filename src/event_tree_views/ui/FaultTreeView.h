#pragma once

#include "common/ui/ContextHelp.h"
#include "event_tree_views/FaultTreeLayout.h"
#include "model_store/FaultTreeRows.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CFaultTreeNames;
class QMenu;

// The "View Fault Tree" pane: one page of a fault tree's diagram, scrolled and zoomed. A click
// selects a node, the arrow keys move the selection, a double-click or Enter activates it (a
// transfer opens its page, Backspace goes back). Its context menu saves the page as a picture
// and draws a gate as a transfer or in place; the window adds its own entries first.
class CFaultTreeView : public QAbstractScrollArea, public CContextHelp
{
    Q_OBJECT
public:
    enum class Format
    {
        Png,
        Svg,
        Pdf
    };

    explicit CFaultTreeView(QWidget* parent = nullptr);
    ~CFaultTreeView() override;

    // Draws a tree of the rows. The same tree again (after an edit) keeps its page, zoom,
    // scroll and selected node where they still exist; another tree starts on its own page at
    // its top, at the same zoom.
    void SetTree(const CFaultTreeRows& rows, const QString& tree);
    void Clear();
    const QString& Tree() const { return m_Tree; }
    // The gates' probabilities shown in their boxes (the top's computed probability...).
    void SetValues(const QHash<QString, double>& values);

    // Selects the first box of the node on the page shown, else opens the tree's first page
    // that has one; false when no page has it.
    bool SelectNode(const QString& name);
    QString SelectedNode() const;

    // The page shown: a transfer's gate, or empty for the tree's own page.
    QString Page() const { return m_Pages.isEmpty() ? QString() : m_Pages.last(); }
    const CFaultTreeLayout& Layout() const { return m_Layout; }
    void OpenTransfer(const QString& gate);
    bool Back(); // false on the tree's own page
    // Draws the gate as a transfer everywhere on the tree's pages, or in place.
    void DrawAsTransfer(const QString& gate, bool transfer);

    double Zoom() const { return m_Zoom; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();  // the whole page in the pane, at most 100 %
    void ActualSize(); // 100 %
    static constexpr double MinZoom = 0.1;
    static constexpr double MaxZoom = 4.0;

    // Called with the menu and the node it is for (empty: none) before the view's entries.
    void SetMenuHook(std::function<void(QMenu&, const QString& node)> hook);
    // The context menu for a node as it would open (for the tests too).
    QMenu* CreateContextMenu(QWidget* parent, const QString& node);

    // The page as a picture file, written whole; false with the reason shown as a message.
    bool SavePicture(const QString& path, Format format);
    // Asks for the path, then saves.
    void SavePictureAs(Format format);

    void SetHelpTopic(const QString& topic) { m_HelpTopic = topic; }
    QString OnContextHelp() override { return m_HelpTopic; }
    // The keys and mouse, in words, for the help page and the accessible description.
    static const QString& KeysText();

signals:
    void NodeSelected(const QString& name);
    void NodeActivated(const QString& name);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Lays out the page shown again; keep: where the selection and scroll stay.
    void Relayout(bool keep);
    void Select(int box, bool scrollTo = true);
    void Activate(int box);
    void MoveSelection(int key);
    void UpdateScrollBars();
    void ZoomAround(double zoom, const QPointF& viewportPoint);
    void ScrollToBox(int box);
    void CentreOnTop();
    void Announce();
    int BoxAtViewport(const QPoint& point) const;
    QPointF ToLayout(const QPointF& viewportPoint) const;

    CFaultTreeRows m_Rows;
    std::unique_ptr<CFaultTreeNames> m_Names; // of m_Rows
    QString m_Tree;
    QStringList m_Pages;                                 // transfers opened, the last shown
    QHash<QString, CFaultTreeLayout::Options> m_Options; // by tree
    CFaultTreeLayout m_Layout;
    std::vector<std::vector<int>> m_Levels; // each level's boxes from left to right
    std::vector<int> m_PlaceInLevel;
    QHash<QString, double> m_Values;
    int m_Selected = -1;
    double m_Zoom = 1.0;
    std::function<void(QMenu&, const QString&)> m_MenuHook;
    QString m_HelpTopic;
};
