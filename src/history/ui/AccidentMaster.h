#pragma once

#include "history/ui/HistoryDialog.h"

class CHistoryDatabase;
class QLineEdit;
class QPlainTextEdit;

// Adds an accident type to the library or, with m_IsEdit and m_OldName set before exec(), edits
// one. OK means the library was changed; after an add m_OldName is the new type's name.
class CAccidentMaster : public CHistoryDialog
{
    Q_OBJECT
public:
    explicit CAccidentMaster(CHistoryDatabase& store, QWidget* parent = nullptr);

    bool m_IsEdit = false;
    QString m_OldName;

public slots:
    void OnSave();
    void OnHelp();

protected:
    void Start() override;

private:
    CHistoryDatabase& m_Store;
    QLineEdit* m_Name;
    QPlainTextEdit* m_Description;
};
