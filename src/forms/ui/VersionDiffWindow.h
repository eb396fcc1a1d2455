#pragma once

#include "model_edit/DiffTreeRows.h"
#include "model_edit/VersionDiff.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The result of comparing two versions, in a window of its own that stays open beside the main
// window: one tree of both versions with added items green, removed ones red and struck through
// and changed ones amber (the Change column says the same in words), the changed fields of the
// selected item, the total collective risk per hazard before and after with the totals and the
// verdicts that flipped, and buttons that save the comparison as text or JSON, as quillon diff
// prints it.
class CVersionDiffWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Format
    {
        Text,
        Json
    };
    explicit CVersionDiffWindow(const CVersionDiff& diff, QWidget* parent = nullptr);

    // The bytes the format gives: the text is quillon diff's output, line for line.
    QByteArray Contents(Format format) const;
    // Writes the comparison whole; false with the reason shown when it could not be.
    bool Save(const QString& path, Format format);

    // The colour an item's state is shown in; the default text colour for an item that is the
    // same in both versions.
    static QColor StateColor(CDiffTreeRows::State state);

private:
    void FillTree();
    void FillRisk();
    void ShowFields(QTreeWidgetItem* item);
    void SaveAs(Format format);

    CVersionDiff m_Diff;
    QList<CDiffTreeRows::Row> m_Rows; // the tree's items, in order
    QTreeWidget* m_Tree;
    QTableWidget* m_Fields;
    QTableWidget* m_Risk;
    QLabel* m_Verdicts;
    QPushButton* m_SaveText;
    QPushButton* m_SaveJson;
    QPushButton* m_Close;
};
