#pragma once

#include "forms/DistributionEntry.h"

#include <QDialog>

#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// "Uncertainty": the distribution of one number of a hazard, event or accident. The kind
// ("None" removes it), its parameters, and a live plot of the density with its 5th, 50th and
// 95th percentiles marked and given as numbers. OK checks the parameters as the store does and
// names the field and the parameter of a fault.
class CDistributionDlg : public QDialog
{
    Q_OBJECT
public:
    // caption names the number ("Initial Hazard Rate (HR)"); point is its value in the form, the
    // centre of a new distribution.
    CDistributionDlg(CUncertainty::Field field, const QString& caption,
                     const std::optional<CDistribution>& distribution, double point,
                     QWidget* parent = nullptr);

    // After OK: the distribution, none when "None" was chosen.
    std::optional<CDistribution> Distribution() const { return m_Result; }

    QComboBox* KindBox() const { return m_Kind; }
    QLineEdit* ParameterEdit(int index) const { return m_Edits[index]; }
    QLabel* PercentileLabel(int index) const { return m_Percentiles[index]; }
    QChartView* DensityView() const { return m_View; }
    QDialogButtonBox* Buttons() const { return m_Buttons; }

    void accept() override;

private:
    void KindChanged();
    void ShowParameters(const CDistribution& distribution);
    void UpdatePlot();
    std::optional<CDistribution::Kind> SelectedKind() const;
    QStringList Texts() const;

    CDistributionEntry m_Entry;
    double m_Point;
    std::optional<CDistribution> m_Result;
    QComboBox* m_Kind;
    QLabel* m_Captions[3];
    QLineEdit* m_Edits[3];
    QLabel* m_Percentiles[3];
    QLabel* m_Fault;
    QChart* m_Chart;
    QChartView* m_View;
    QDialogButtonBox* m_Buttons;
};
