#pragma once

#include "common/ui/ContextHelp.h"
#include "model_edit/AccidentFigures.h"

#include <QList>
#include <QWidget>

class CNumberPairEdit;
class CNumericEditBox;
class CApplicationState;
class QPushButton;
class CUncertaintyButton;

// The "Accident Info" page: for a hazard with the standard tree, one row per standard accident
// (LSC, MSC, HSC, LSD, MSD, HSD) with its probability (mantissa, "e", exponent), its interaction
// with the environment N and its adjusted cost Sjk. Save writes them into the six accident
// events and their sum into the root event. Each box is named by its row code and column
// ("LSC Probability", "LSC Probability Exp", "LSC N", "LSC Sjk").
class CHazardAccidentInfo : public QWidget, public CContextHelp
{
    Q_OBJECT
public:
    explicit CHazardAccidentInfo(CApplicationState* app, QWidget* parent = nullptr);
    ~CHazardAccidentInfo() override;

    // Reloads the six rows of the session's current hazard, discarding what was typed.
    void RefreshAccidentInfo();
    int ShownHazardId() const { return m_HazardId; }

    struct Row
    {
        CNumberPairEdit* probability;
        CNumericEditBox* n;
        CNumericEditBox* sjk;
        // The distributions of the probability, N and Sjk.
        CUncertaintyButton* uncertainty[3];
    };
    const QList<Row>& Rows() const { return m_Rows; }
    QPushButton* SaveButton() const { return m_Save; }

    QString OnContextHelp() override;

public slots:
    // Checks the rows in order (the first failure ends the save with nothing written), then
    // writes them.
    void OnSave();

private:
    CApplicationState* m_App;
    int m_HazardId = 0;
    CAccidentFigures::AsRead m_AsRead; // the shown hazard's figures as read
    QList<Row> m_Rows;
    QPushButton* m_Save;
};
