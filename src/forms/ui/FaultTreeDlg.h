#pragma once

#include "model_store/FaultTreeRows.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The form of a fault tree: its name and description and, for a new tree, its top gate's name
// and connective. It checks what was typed; the model editor writes it.
class CFaultTreeDlg : public QDialog
{
    Q_OBJECT
public:
    // adding: the top gate's rows are shown (a tree's top is edited as a gate).
    CFaultTreeDlg(const CFaultTreeRows::Tree& tree, bool adding, QWidget* parent = nullptr);

    CFaultTreeRows::Tree Tree() const { return m_Tree; }
    // The new tree's top gate.
    CFaultTreeRows::Node TopGate() const { return m_Top; }

    void accept() override;

private:
    CFaultTreeRows::Tree m_Tree;
    CFaultTreeRows::Node m_Top;
    QLineEdit* m_Name = nullptr;
    QPlainTextEdit* m_Description = nullptr;
    QLineEdit* m_TopName = nullptr;
    QComboBox* m_Connective = nullptr;
};
