#pragma once

#include "forms/ui/EventNodeForm.h"

class CFaultTreeLinkRow;
class CNumberPairEdit;
class CUncertaintyButton;

// "Toravin Model Vozezur - Event Window": an event of a hazard's tree, with the probability of
// its Yes branch.
class CEventTreeWindow : public CEventNodeForm
{
    Q_OBJECT
public:
    explicit CEventTreeWindow(CApplicationState& state, QWidget* parent = nullptr);

    // An entry picked from the event library: name, description and the probability exactly as
    // the library holds it.
    void ApplyHistoryPick(const QString& name, const QString& description, double probability);

    // Handed back after OK: the probability saved and its text as typed (mantissa "e" exponent).
    double Probability() const { return m_Probability; }
    QString ProbabilityText() const { return m_ProbabilityText; }

    QLineEdit* AnalystEdit() const { return m_Analyst; }
    QLineEdit* ApproverEdit() const { return m_Approver; }
    CNumberPairEdit* YesProbability() const { return m_YesProbability; }
    CUncertaintyButton* YesUncertainty() const { return m_YesUncertainty; }
    CFaultTreeLinkRow* YesLink() const { return m_YesLink; }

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
    void AddLinks(CEventEditRequest& request) const override;

private:
    QLineEdit* m_Analyst;
    QLineEdit* m_Approver;
    CNumberPairEdit* m_YesProbability;
    CUncertaintyButton* m_YesUncertainty = nullptr;
    CFaultTreeLinkRow* m_YesLink = nullptr;
    double m_Probability = 0.0;
    QString m_ProbabilityText;
};
