#pragma once

#include "history/ui/HistoryDialog.h"

class CHistoryDatabase;
class CNumericEditBox;
class QLineEdit;
class QPlainTextEdit;

// Adds a reference event to the library or, with m_IsEdit and m_OldName set before exec(), edits
// one. OK means the library was changed.
class CEventHistory : public CHistoryDialog
{
    Q_OBJECT
public:
    explicit CEventHistory(CHistoryDatabase& store, QWidget* parent = nullptr);

    bool m_IsEdit = false;
    QString m_OldName; // the event edited; after an add, the name just added

public slots:
    void OnSave();
    void OnHelp();

protected:
    void Start() override;

private:
    CHistoryDatabase& m_Store;
    QLineEdit* m_Name;
    CNumericEditBox* m_Probability;
    QPlainTextEdit* m_Description;
};
