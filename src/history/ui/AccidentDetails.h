#pragma once

#include "history/AccidentHistoryDetailsInfo.h"
#include "history/ui/HistoryDialog.h"

class CHistoryDatabase;
class CHistoryListTable;
class QLineEdit;

// The recorded accidents of one accident type (set m_AccidentName and m_AccidentId before
// exec()): New, Edit, Delete.
class CAccidentDetails : public CHistoryDialog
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

    CHistoryListTable* List() const { return m_List; }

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
    CHistoryListTable* m_List;
};
