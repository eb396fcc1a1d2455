#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class CFaultTreeNames;
class CFaultTreeRows;

// One page of a fault tree's diagram, top-down: each node as a label box (name, description,
// value) with its symbol under it, inputs one level below their gate, joined by a bus line.
// A node is drawn wherever it is used; a gate is drawn with its inputs once a page, and as a
// transfer triangle wherever else it is met (so a gate under itself cannot loop), where the
// caller asks for it, and where its inputs would make the page larger than the page budget.
// A transfer's inputs are the page of that gate (OfGate). Rows naming no node give a box
// marked missing. Works on the rows as stored, sound or not, without a window.
class CFaultTreeLayout
{
public:
    enum class Symbol
    {
        And,
        Or,
        AtLeast,
        Not,
        Xor,
        Nand,
        Nor,
        Basic,
        House,
        Missing // no node has the name
    };

    struct Box
    {
        QString Name;
        QString Kind; // as stored ("and", "basic"...); empty when missing
        Symbol Shape = Symbol::Missing;
        QString Description;
        QString Value; // a basic event's probability, a house event's "true" or "false"
        QString KOfN;  // "2/3" of an atleast gate
        QRect Rect;    // the whole node: label and symbol
        QRect Label;
        QRect SymbolRect;
        bool Shared = false;   // used in more than one place of the version's trees
        bool Transfer = false; // a gate whose inputs are drawn on a page of their own
        int Parent = -1;       // into Boxes(); -1 for the page's top
        std::vector<int> Children;
        int Level = 0;

        bool IsGate() const { return Shape <= Symbol::Nor; }
        bool Missing() const { return Shape == Symbol::Missing; }
    };
    struct Line
    {
        QPoint From, To;
    };
    struct Options
    {
        QSet<QString> Transfers; // gates always drawn as transfers (but as the page's top)
        // Gates drawn in place wherever met (but under themselves), the page's size whatever.
        QSet<QString> InPlace;
        int PageBudget = DefaultPageBudget;
    };

    static constexpr int DefaultPageBudget = 150; // boxes a page grows to at most, about
    // However many gates are wanted in place, a page stops growing here.
    static constexpr int MaxBoxes = 100000;
    static constexpr int BoxWidth = 150;
    static constexpr int LabelHeight = 68;
    static constexpr int SymbolWidth = 44;
    static constexpr int SymbolHeight = 38;
    static constexpr int Stem = 8;      // label bottom to symbol top
    static constexpr int LevelGap = 40; // symbol bottom to the next level's labels
    static constexpr int ColumnGap = 20;
    static constexpr int Margin = 20;

    // The page of a tree of the rows, from its top gate; empty when no tree has the name.
    static CFaultTreeLayout OfTree(const CFaultTreeRows& rows, const QString& tree,
                                   const Options& options);
    static CFaultTreeLayout OfTree(const CFaultTreeRows& rows, const QString& tree);
    // The page of one node (a transfer's page), the node always drawn in place.
    static CFaultTreeLayout OfGate(const CFaultTreeRows& rows, const QString& gate,
                                   const Options& options);
    static CFaultTreeLayout OfGate(const CFaultTreeRows& rows, const QString& gate);
    // The same from the rows' names made once, for drawing several pages of the same rows.
    static CFaultTreeLayout OfTree(const CFaultTreeNames& names, const QString& tree,
                                   const Options& options);
    static CFaultTreeLayout OfGate(const CFaultTreeNames& names, const QString& gate,
                                   const Options& options);

    // The pages of a tree: its own, then those its transfers open, breadth first, each gate's
    // once; at most `most`. Empty when no tree has the name.
    static std::vector<CFaultTreeLayout> Pages(const CFaultTreeNames& names, const QString& tree,
                                               const Options& options, size_t most);

    bool IsEmpty() const { return m_Boxes.empty(); }
    const QString& Top() const { return m_Top; } // the page's top node
    const std::vector<Box>& Boxes() const { return m_Boxes; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    QSize Size() const { return m_Size; } // everything drawn, with the margins

    // The first box of the name; -1 when none.
    int IndexOf(const QString& name) const;
    // The box whose label or symbol holds the point; -1 when none.
    int BoxAt(const QPoint& point) const;
    // The gates drawn as transfers here, each once, in the order of the boxes.
    QStringList TransferGates() const;

private:
    struct Build;

    QString m_Top;
    std::vector<Box> m_Boxes;
    std::vector<Line> m_Lines;
    QSize m_Size;
};
