#pragma once

#include "history/AccidentHistoryDetailsInfo.h"
#include "history/ui/HistoryListDialog.h"

class CHistoryDatabase;
class QLineEdit;

// The recorded accidents of one accident type (set m_AccidentName and m_AccidentId before
// exec()): New, Edit, Delete.
class CAccidentDetails : public CHistoryListDialog
{
    Q_OBJECT
public:
    enum Column
    {
        IdColumn = 0,
        AccidentIdColumn = 1,
        NameColumn = 2
    };

    explicit CAccidentDetails(CHistoryDatabase& store, QWidget* parent = nullptr);

    QString m_AccidentName;
    int m_AccidentId = 0;

public slots:
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnHelp();

protected:
    void Start() override;

private:
    bool ReadList();
    int SelectedOrWarn();

    CHistoryDatabase& m_Store;
    CAccidentHistoryDetailsInfoList m_Accidents;
    QLineEdit* m_TypeName;
};
