#pragma once

#include "forms/ui/EventNodeForm.h"

class CNumberPairEdit;
class CNumericEditBox;
class CUncertaintyButton;

// "Toravin Model Vozezur - Accident Window": an accident, a leaf of a hazard's tree, with its
// adjusted cost per occurrence S and its interaction with the environment N.
class CAccidentWindow : public CEventNodeForm
{
    Q_OBJECT
public:
    explicit CAccidentWindow(CApplicationState& state, QWidget* parent = nullptr);

    // An accident picked from the accident library: name, description and the adjusted cost
    // exactly as the library holds it.
    void ApplyHistoryPick(const QString& name, const QString& description, double adjustedCost);

    CNumericEditBox* AdjustedCostEdit() const { return m_AdjustedCost; }
    CNumberPairEdit* Interaction() const { return m_Interaction; }
    QLabel* CostUnitLabel() const { return m_CostUnit; }
    QLabel* DistanceUnitLabel() const { return m_DistanceUnit; }
    CUncertaintyButton* CostUncertainty() const { return m_CostUncertainty; }
    CUncertaintyButton* InteractionUncertainty() const { return m_InteractionUncertainty; }

protected:
    void FillNew() override;
    void FillExisting(const CEventTree& row) override;
    bool Validate() override;
    void StoreFields(CEventTree& row) override;
    QString NewVersionQuestion() const override;
    void ReportSaved(bool added) override;
    void ReportFailed(bool added) override;
    QString HelpTopic() const override;
    QString HelpStatus() const override;
    void PickFromHistory() override;

private:
    CNumericEditBox* m_AdjustedCost;
    CNumberPairEdit* m_Interaction;
    QLabel* m_CostUnit;
    QLabel* m_DistanceUnit;
    CUncertaintyButton* m_CostUncertainty = nullptr;
    CUncertaintyButton* m_InteractionUncertainty = nullptr;
};
