#pragma once

#include "common/ui/ContextHelp.h"

#include <QWidget>

class CFaultTreeRunner;
class CFaultTreeRunStatus;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The "Cut Sets" tab of a fault tree: the top's exact probability and its approximations, the
// number of minimal cut sets and their largest order, and the most probable sets (rank,
// probability, order, events), which a box narrows to those holding one event. How many are
// listed is set in the tab; the list copies and saves as CSV.
class CCutSetsView : public QWidget, public CContextHelp
{
    Q_OBJECT
public:
    CCutSetsView(CFaultTreeRunner& runner, QWidget* parent = nullptr);

    QString OnContextHelp() override;

    // The basic event whose sets are shown; empty for all.
    void SetFilter(const QString& event);

    CFaultTreeRunStatus* Status() const { return m_Status; }
    QLabel* Figures() const { return m_Figures; }
    QLabel* Note() const { return m_Note; }
    QComboBox* Filter() const { return m_Filter; }
    QSpinBox* ListedBox() const { return m_Listed; }
    QTableWidget* Table() const { return m_Table; }

private:
    void Fill();
    void ApplyFilter();

    CFaultTreeRunner& m_Runner;
    CFaultTreeRunStatus* m_Status;
    QLabel* m_Figures;
    QComboBox* m_Filter;
    QSpinBox* m_Listed;
    QLabel* m_Note;
    QTableWidget* m_Table;
    QPushButton* m_Copy;
    QPushButton* m_Save;
    QString m_Event; // the event chosen in the box, empty for all
};
