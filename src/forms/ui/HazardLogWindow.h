#pragma once

#include "forms/ui/LogTableWindow.h"
#include "model_edit/HazardLog.h"

class CApplicationState;
class QComboBox;
class QPushButton;

// View > "Hazard Log...": every hazard of the open system version with its status, owner, TCR,
// share of the total, measures verified of all, and who closed it when; a status filter, order
// by any column, and Save as CSV (the cells of `quillon hazard-log --format csv`). It reads the
// log again after each change of the model.
class CHazardLogWindow : public CLogTableWindow
{
    Q_OBJECT
public:
    CHazardLogWindow(CApplicationState& app, QWidget* parent = nullptr);

    // Reads the hazard log of the open version again, with the run's figures; false (the
    // reason in the summary line) when there is none or it cannot be read.
    bool Refresh();
    QComboBox* StatusFilter() const { return m_Status; }
    QPushButton* StatusButton() const { return m_StatusButton; }
    // "Status and Measures" of the selected hazard, in a dialog of its own.
    void OnStatusAndMeasures();

protected:
    QString SuggestedFileName() const override;

private:
    void OnFilter();

    CApplicationState& m_App;
    QComboBox* m_Status;
    QPushButton* m_StatusButton;
    QList<CHazardLog::Hazard> m_Hazards;
    QString m_Title; // the system and version shown
};
