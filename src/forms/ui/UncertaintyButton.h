#pragma once

#include "model_edit/UncertaintyEdits.h"

#include <QPushButton>

#include <functional>
#include <optional>

// The small "Uncertainty..." button beside a number of a form that may carry a distribution. It
// keeps the distribution the form shows and opens the uncertainty dialog on it; its caption and
// tooltip say whether a distribution is set and which. The form writes what changed (AddEdit) with
// its save.
class CUncertaintyButton : public QPushButton
{
    Q_OBJECT
public:
    // caption names the number in the dialog and for assistive technology; point gives the
    // number as typed, the centre of a new distribution.
    CUncertaintyButton(CUncertainty::Field field, const QString& caption,
                       std::function<double()> point, QWidget* parent = nullptr);

    CUncertainty::Field Field() const { return m_Field; }
    // The distribution as read from the store (also what the form shows until changed).
    void Load(const std::optional<CDistribution>& distribution);
    void Load(const CUncertaintyEdits::Distributions& distributions);
    std::optional<CDistribution> Distribution() const { return m_Distribution; }
    void SetDistribution(const std::optional<CDistribution>& distribution);
    // Whether the distribution differs from the one loaded.
    bool Changed() const { return m_Distribution != m_Loaded; }
    // Adds the change to edits when there is one (a new item: when one is set).
    void AddEdit(CUncertaintyEdits& edits) const;
    // Before a save: when the number moved since the distribution was loaded and the analyst
    // left the distribution as it was, asks whether it moves with the number
    // (MovedDistribution) and takes the answer.
    void FollowPoint();

    // A short caption for a crowded row: "P..." and, with a distribution, "P*...".
    void SetShortCaption(const QString& letter);
    // "Uncertainty..." or, with a distribution, "Uncertainty (set)...".
    static QString Caption(const std::optional<CDistribution>& distribution);
    // "lognormal: mean 1.6e-07, errorFactor 3", or that none is set.
    static QString Description(const std::optional<CDistribution>& distribution);

    // Opens the dialog; on OK takes its distribution.
    void Edit();
    // Puts the button after a unit text in one row, for a form's column after the field.
    static QWidget* Beside(QWidget* unit, CUncertaintyButton* button, QWidget* parent);

private:
    void Show();

    CUncertainty::Field m_Field;
    QString m_Caption;
    QString m_Short;
    std::function<double()> m_Point;
    std::optional<CDistribution> m_Loaded;
    std::optional<double> m_LoadedPoint; // the number when the distribution was loaded
    std::optional<CDistribution> m_Distribution;
};
