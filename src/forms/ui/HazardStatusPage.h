#pragma once

#include "model_edit/HazardLog.h"

#include <QWidget>

class CApplicationState;
class QLabel;
class QPushButton;
class QTableWidget;

// "Status and Measures" of one hazard: its status (with the party it went to, the reason and,
// once Closed, who closed it with the figures then), its owner and its measures; and the
// workflow's steps: Set Status..., Set Owner..., Add Measure..., Set Measure... Each step asks
// with a small dialog and is written at once through the hazard log (one transaction, in the
// change log); a step the rules refuse says which rule. The hazard form shows it on a tab, the
// Hazard Log window in a dialog of its own.
class CHazardStatusPage : public QWidget
{
    Q_OBJECT
public:
    CHazardStatusPage(CApplicationState& app, QWidget* parent = nullptr);

    // Shows hazard hazId of the open version (0: none); false when it is not among the
    // version's live hazards or the log cannot be read.
    bool Show(int hazId);
    const CHazardLog::Hazard& Hazard() const { return m_Hazard; }

    QTableWidget* Measures() const { return m_Measures; }
    QPushButton* SetStatusButton() const { return m_SetStatus; }
    QPushButton* SetOwnerButton() const { return m_SetOwner; }
    QPushButton* AddMeasureButton() const { return m_AddMeasure; }
    QPushButton* SetMeasureButton() const { return m_SetMeasure; }

    void OnSetStatus();
    void OnSetOwner();
    void OnAddMeasure();
    void OnSetMeasure();

signals:
    // A step was written.
    void Changed();

private:
    void Fill();
    void UpdateButtons();
    // The outcome's message when refused or failed; the page read again when done.
    void Finish(const CHazardLog& log, CHazardLog::Outcome outcome);
    QString Caption() const;

    CApplicationState& m_App;
    int m_HazardId = 0;
    CHazardLog::Hazard m_Hazard;
    QLabel* m_Status;
    QLabel* m_Owner;
    QTableWidget* m_Measures;
    QPushButton* m_SetStatus;
    QPushButton* m_SetOwner;
    QPushButton* m_AddMeasure;
    QPushButton* m_SetMeasure;
};
