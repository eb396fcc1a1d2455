#pragma once

#include <QDialog>

class QUndoStack;

// Edit > Undo History...: the steps of the open system's history, the current one selected;
// choosing a step undoes or redoes every step up to it. Not modal: it follows the history.
class CUndoHistoryDlg : public QDialog
{
    Q_OBJECT
public:
    CUndoHistoryDlg(QUndoStack& stack, QWidget* parent = nullptr);
};
