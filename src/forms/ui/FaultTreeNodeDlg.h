#pragma once

#include "model_store/FaultTreeRows.h"

#include <QDialog>

class CFormRows;
class CUncertaintyButton;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

// The form of a fault tree's gate, basic event or house event: its name and description, and a
// gate's connective (k of a k-of-n gate), a basic event's probability or failure rate and
// exposure time (with the distribution of its probability), a house event's state. It checks
// what was typed and gives the node back; the model editor writes it.
class CFaultTreeNodeDlg : public QDialog
{
    Q_OBJECT
public:
    enum class Kind
    {
        Gate,
        Basic,
        House
    };
    // node: what the form shows first (a new node's defaults, or the stored one).
    CFaultTreeNodeDlg(Kind kind, const CFaultTreeRows::Node& node, bool adding,
                      QWidget* parent = nullptr);

    static Kind KindOf(const CFaultTreeRows::Node& node);
    // The node as the form holds it; valid after the dialog was accepted.
    CFaultTreeRows::Node Node() const { return m_Node; }

    // The connectives offered, as the store names them, with their captions.
    static const QList<std::pair<QString, QString>>& Connectives();

    void accept() override;

    // The Save, Cancel and Help row below a fault tree form's rows (Save accepts, which the
    // form checks; Help opens the fault tree page).
    static void AddButtons(QDialog& form, QGridLayout* grid, CFormRows& rows);

private:
    // False after saying what is wrong (the field then has the focus).
    bool Gather();
    void ShowGivenBy();

    Kind m_Kind;
    CFaultTreeRows::Node m_Node;
    QLineEdit* m_Name = nullptr;
    QPlainTextEdit* m_Description = nullptr;
    QComboBox* m_Connective = nullptr;
    QSpinBox* m_K = nullptr;
    QRadioButton* m_ByProbability = nullptr;
    QRadioButton* m_ByRate = nullptr;
    QLineEdit* m_Probability = nullptr;
    QLineEdit* m_Rate = nullptr;
    QLineEdit* m_Exposure = nullptr;
    CUncertaintyButton* m_Uncertainty = nullptr;
    QComboBox* m_State = nullptr;
};
