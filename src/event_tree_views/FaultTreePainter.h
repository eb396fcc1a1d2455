#pragma once

#include "event_tree_views/FaultTreeLayout.h"

#include <QHash>
#include <QRect>
#include <QString>

class QPainter;

// Paints a fault tree page on any QPainter (the view, a picture, a PDF or SVG): lines, each
// node's label box (name, description elided to its two lines, value, "shared") and its symbol,
// in the layout's coordinates.
class CFaultTreePainter
{
public:
    struct Options
    {
        QHash<QString, double> Values; // gates' probabilities by name, where the caller has them
        int Selected = -1;             // the highlighted box
        QRect Exposed;                 // only what meets it is painted; null: everything
    };

    static void Paint(QPainter& painter, const CFaultTreeLayout& layout, const Options& options);
    // The value shown in a box: a basic event's probability, a house event's state, a gate's
    // probability from values; empty when there is none.
    static QString ValueText(const CFaultTreeLayout::Box& box,
                             const QHash<QString, double>& values);
    // "OR gate", "2-out-of-3 gate", "basic event", "transfer to G1"...: the box in words.
    static QString KindText(const CFaultTreeLayout::Box& box);
    // The box in one sentence for tooltips and the accessible text: kind, name, description,
    // value, shared.
    static QString Describe(const CFaultTreeLayout::Box& box, const QHash<QString, double>& values);
};
