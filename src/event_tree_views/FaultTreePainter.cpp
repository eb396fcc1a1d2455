/*
 * Paints a finished CFaultTreeLayout with a QPainter. Paint draws every line first, then each
 * box's symbol and label over them, and it can skip whatever lies outside an exposed rectangle. A
 * label wraps the name and description into a fixed number of lines and puts the value on its
 * bottom line; that value is the box's own, or else the one the caller supplies for its name.
 * Transfers are drawn as filled triangles whatever their gate kind, and missing boxes get a dashed
 * red frame and no symbol. KindText and Describe turn a box into plain text from the same data.
 */
#include "event_tree_views/FaultTreePainter.h"

#include "common/NumberText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace
{
using Box = CFaultTreeLayout::Box;
using Symbol = CFaultTreeLayout::Symbol;

constexpr int Padding = 5;
// The name takes one or two of these lines and the description takes the rest; the value line is
// placed from the label's bottom, not after them.
constexpr int TextLines = 3; // name and description, above the value's line
const QColor Ink(0, 0, 0);
const QColor Frame(90, 90, 90);
const QColor Quiet(105, 105, 105);
const QColor MissingRed(200, 0, 0);
const QColor SelectedFill(204, 228, 247);
const QColor SelectedFrame(0, 102, 204);
const QColor TransferFill(255, 244, 204);

// Liberation Sans stands in for Arial with the same metrics, as in the event tree's diagram.
QFont LabelFont(bool bold, int pixels = 12)
{
    // Sizes are set in pixels, so text keeps its size relative to the fixed 150-by-68-pixel labels
    // whatever the screen's resolution.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The fonts of the labels and their measures, made once a painting.
struct CLabelFonts
{
    // Members are initialised in declaration order, so the metrics must stay below the fonts they
    // measure, and LineHeight must stay below PlainMetrics.
    QFont Bold = LabelFont(true);
    QFont Plain = LabelFont(false);
    QFont Italic = []
    {
        QFont font = LabelFont(false);
        font.setItalic(true);
        return font;
    }();
    QFont Small = LabelFont(true, 11);
    QFontMetrics BoldMetrics{Bold};
    QFontMetrics PlainMetrics{Plain};
    int LineHeight = PlainMetrics.height() + 1;
};

// Text on at most `most` lines of the width, the last elided where it goes on; a word longer
// than the width is broken anywhere.
QStringList Wrapped(const QString& text, const QFont& font, const QFontMetrics& metrics, int width,
                    int most)
{
    // simplified() collapses runs of whitespace, line breaks included, so stored text breaks only
    // where the layout chooses.
    const QString simple = text.simplified();
    QStringList lines;
    if (simple.isEmpty() || most < 1)
        return lines;
    QTextLayout layout(simple, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each pass lays out one more line of the given width; createLine returns an invalid line once
    // all the text is placed.
    while (lines.size() < most)
    {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, elided, so with most = 1 a long
        // description becomes one line ending in an ellipsis.
        if (lines.size() == most - 1)
        {
            lines << metrics.elidedText(simple.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << simple.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// The OR shape: a pointed top and a hollow base, in r.
QPainterPath OrPath(const QRectF& r)
{
    QPainterPath path;
    const double cx = r.center().x();
    path.moveTo(r.left(), r.bottom());
    // Two quadratic curves rise from the bottom corners to the top centre; control points at 45%
    // of the height give the pointed top.
    path.quadTo(r.left() + 2, r.top() + r.height() * 0.45, cx, r.top());
    path.quadTo(r.right() - 2, r.top() + r.height() * 0.45, r.right(), r.bottom());
    // The base bows up towards a control point 8 pixels above the bottom, and a quadratic curve's
    // midpoint lies halfway to it, so the base's centre sits 4 pixels above the bottom, where the
    // output stubs below begin.
    path.quadTo(cx, r.bottom() - 8, r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

// The AND shape: a round top and a flat base, in r.
QPainterPath AndPath(const QRectF& r)
{
    QPainterPath path;
    // The sides rise to one radius below the top, then a half circle swept from 180 to 0 degrees
    // through the top closes the head; in the 42-pixel-wide inner rectangle the radius is 21.
    const double radius = r.width() / 2;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), r.width(), 2 * radius), 180, -180);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

void PaintSymbol(QPainter& painter, const Box& box, const CLabelFonts& fonts)
{
    // Inset 1 pixel so the 1.5-pixel pen stays inside the symbol's rectangle.
    const QRectF r = QRectF(box.SymbolRect).adjusted(1, 1, -1, -1);
    const double cx = r.center().x();
    // Negated gates draw an 8-pixel bubble at the top centre and their shape in the part below it.
    const QRectF bubble(cx - 4, r.top(), 8, 8);
    const QRectF underBubble = r.adjusted(0, 8, 0, 0);
    painter.setBrush(box.Transfer ? TransferFill : QColor(Qt::white));
    // A transfer shows only the triangle, whatever its gate kind, and returns before the K/N text.
    if (box.Transfer)
    {
        painter.drawPath(Polygon({{cx, r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}}));
        return;
    }
    switch (box.Shape)
    {
    case Symbol::And:
        painter.drawPath(AndPath(r));
        break;
    case Symbol::Nand:
        painter.drawPath(AndPath(underBubble));
        painter.drawEllipse(bubble);
        break;
    case Symbol::Or:
    case Symbol::AtLeast:
        painter.drawPath(OrPath(r));
        // The stub joins the hollow base's centre, 4 pixels above the bottom, to the bus line that
        // starts just below the symbol's rectangle.
        painter.drawLine(QPointF(cx, r.bottom() - 4), QPointF(cx, r.bottom() + 1));
        break;
    case Symbol::Nor:
        painter.drawPath(OrPath(underBubble));
        painter.drawEllipse(bubble);
        painter.drawLine(QPointF(cx, r.bottom() - 4), QPointF(cx, r.bottom() + 1));
        break;
    case Symbol::Xor:
    {
        // The OR shape is 6 pixels shorter here; an unfilled second curve under it marks the
        // exclusive OR, and the stub runs from the upper base through both curves.
        const QRectF upper = r.adjusted(0, 0, 0, -6);
        painter.drawPath(OrPath(upper));
        QPainterPath base;
        base.moveTo(r.left(), r.bottom());
        base.quadTo(cx, r.bottom() - 8, r.right(), r.bottom());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(base);
        painter.drawLine(QPointF(cx, upper.bottom() - 4), QPointF(cx, r.bottom() + 1));
        break;
    }
    case Symbol::Not:
        painter.drawPath(Polygon({{cx, underBubble.top()},
                                  {underBubble.right() - 6, underBubble.bottom()},
                                  {underBubble.left() + 6, underBubble.bottom()}}));
        painter.drawEllipse(bubble);
        break;
    case Symbol::Basic:
    {
        // A circle as wide as the rectangle's smaller side, centred horizontally at its top.
        const double d = qMin(r.width(), r.height());
        painter.drawEllipse(QRectF(cx - d / 2, r.top(), d, d));
        break;
    }
    case Symbol::House:
        // A pointed roof falls 14 pixels to walls inset 4 pixels from each side.
        painter.drawPath(Polygon({{cx, r.top()},
                                  {r.right() - 4, r.top() + 14},
                                  {r.right() - 4, r.bottom()},
                                  {r.left() + 4, r.bottom()},
                                  {r.left() + 4, r.top() + 14}}));
        break;
    case Symbol::Missing:
        break;
    }
    // Drawn after the shape so the K/N text, for example "2/3", sits inside the lower part of the
    // OR outline.
    if (box.Shape == Symbol::AtLeast)
    {
        painter.setFont(fonts.Small);
        painter.drawText(r.adjusted(0, r.height() * 0.35, 0, -4), Qt::AlignCenter, box.KOfN);
    }
}

void PaintLabel(QPainter& painter, const Box& box, const QString& value, bool selected,
                const CLabelFonts& fonts)
{
    const QRect r = box.Label;
    // A missing box keeps its red dashed frame even when selected; otherwise selection gives a
    // 2-pixel blue frame and a blue fill.
    const QColor frame = box.Missing() ? MissingRed : (selected ? SelectedFrame : Frame);
    QPen pen(frame, selected ? 2.0 : 1.0);
    if (box.Missing())
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(selected ? SelectedFill : QColor(Qt::white));
    // Inset half a pixel so the 1-pixel frame falls on whole pixels and is not smeared by
    // antialiasing.
    painter.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));

    const int width = r.width() - 2 * Padding;
    const int lineHeight = fonts.LineHeight;
    int y = r.top() + Padding - 1;
    painter.setPen(box.Missing() ? MissingRed : Ink);
    auto write = [&](const QStringList& lines)
    {
        for (const QString& line : lines)
        {
            painter.drawText(QRect(r.left() + Padding, y, width, lineHeight),
                             Qt::AlignLeft | Qt::AlignTop, line);
            y += lineHeight;
        }
    };
    // A long name takes a second line from the description: the name matters more.
    painter.setFont(fonts.Bold);
    // Names are mostly words joined by underscores: a line may break after one.
    QString breakable = box.Name;
    // A zero-width space after each underscore lets the wrap break there without changing what is
    // shown, so pump_fails_to_start can break after "pump_".
    breakable.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));
    const QStringList name = Wrapped(breakable, fonts.Bold, fonts.BoldMetrics, width, 2);
    write(name);
    painter.setFont(fonts.Plain);
    // The description gets the lines the name leaves: 2 after a one-line name, 1 after a two-line
    // name, 3 when the name is empty.
    write(Wrapped(box.Description, fonts.Plain, fonts.PlainMetrics, width,
                  TextLines - int(name.size())));
    // Anchored to the label's bottom, so the value stays in place however many text lines were
    // written above.
    const QRect last(r.left() + Padding, r.bottom() - Padding - lineHeight + 2, width, lineHeight);
    painter.drawText(last, Qt::AlignLeft | Qt::AlignTop, value);
    if (box.Shared)
    {
        painter.setFont(fonts.Italic);
        painter.setPen(Quiet);
        // Right-aligned in grey italics on the value's line, marking a node that the rows use in
        // more than one place.
        painter.drawText(last, Qt::AlignRight | Qt::AlignTop, QStringLiteral("shared"));
    }
}
} // namespace

QString CFaultTreePainter::ValueText(const Box& box, const QHash<QString, double>& values)
{
    if (!box.Value.isEmpty())
        return box.Value;
    const auto found = values.constFind(box.Name);
    return found == values.constEnd() ? QString() : FormatScientific(*found);
}

QString CFaultTreePainter::KindText(const Box& box)
{
    // Gate kinds fall through to the transfer wrapping below; basic, house and missing boxes
    // return early, as only gates are ever marked transfers.
    QString kind;
    switch (box.Shape)
    {
    case Symbol::And:
        kind = QStringLiteral("AND gate");
        break;
    case Symbol::Or:
        kind = QStringLiteral("OR gate");
        break;
    case Symbol::AtLeast:
        // Gives, for example, "2/3 voting gate", or "transfer (2/3 voting gate)" for a transfer.
        kind = QStringLiteral("%1 voting gate").arg(box.KOfN);
        break;
    case Symbol::Not:
        kind = QStringLiteral("NOT gate");
        break;
    case Symbol::Xor:
        kind = QStringLiteral("XOR gate");
        break;
    case Symbol::Nand:
        kind = QStringLiteral("NAND gate");
        break;
    case Symbol::Nor:
        kind = QStringLiteral("NOR gate");
        break;
    case Symbol::Basic:
        return QStringLiteral("basic event");
    case Symbol::House:
        return QStringLiteral("house event");
    case Symbol::Missing:
        return QStringLiteral("missing input");
    }
    return box.Transfer ? QStringLiteral("transfer (%1)").arg(kind) : kind;
}

QString CFaultTreePainter::Describe(const Box& box, const QHash<QString, double>& values)
{
    // Joins the parts as in "G1, OR gate: loss of cooling, shared"; a house event adds ", state"
    // and its value, and any other box ", probability" and its value.
    QString text = box.Name + QStringLiteral(", ") + KindText(box);
    if (!box.Description.isEmpty())
        text += QStringLiteral(": ") + box.Description;
    const QString value = ValueText(box, values);
    if (!value.isEmpty())
        text += (box.Shape == Symbol::House ? QStringLiteral(", state ")
                                            : QStringLiteral(", probability ")) +
                value;
    if (box.Shared)
        text += QStringLiteral(", shared");
    return text;
}

void CFaultTreePainter::Paint(QPainter& painter, const CFaultTreeLayout& layout,
                              const Options& options)
{
    // Saved and restored so the caller's pen, brush, font and render hints are the same
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A null Exposed paints everything; otherwise it is widened by 2 pixels so that pen strokes
    // overhanging a box's rectangle are repainted too.
    const QRect exposed =
        options.Exposed.isNull() ? QRect() : options.Exposed.adjusted(-2, -2, 2, 2);
    auto shown = [&exposed](const QRect& rect)
    { return exposed.isNull() || exposed.intersects(rect); };

    const QPen linePen(Ink, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(linePen);
    // Lines are drawn before the boxes, so labels and filled symbols cover their ends.
    for (const CFaultTreeLayout::Line& line : layout.Lines())
    {
        // The line's rectangle is normalised in case From lies right of or below To, and widened
        // by a pixel for the pen's width.
        if (shown(QRect(line.From, line.To).normalized().adjusted(-1, -1, 1, 1)))
            painter.drawLine(line.From, line.To);
    }
    const CLabelFonts fonts;
    const std::vector<Box>& boxes = layout.Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const Box& box = boxes[i];
        if (!shown(box.Rect))
            continue;
        if (!box.Missing())
        {
            // Set for every box because PaintLabel leaves its own frame or text pen on the
            // painter.
            painter.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            PaintSymbol(painter, box, fonts);
        }
        // options.Selected is compared with the box's index into Boxes().
        PaintLabel(painter, box, ValueText(box, options.Values), int(i) == options.Selected, fonts);
    }
    painter.restore();
}
