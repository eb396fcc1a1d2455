#pragma once

#include "history/AccidentHistoryReportInfo.h"
#include "history/ui/HistoryListDialog.h"

class CHistoryDatabase;

// The accident types of the library: New, Edit, Delete, View Details, and a double-click that
// picks a type for the accident form (read m_PickedName, m_PickedDescription and m_PickedLoss,
// the mean loss of its recorded accidents, after OK).
class CAccidentList : public CHistoryListDialog
{
    Q_OBJECT
public:
    enum Column
    {
        IdColumn = 0,
        NameColumn = 1,
        DescriptionColumn = 2
    };

    explicit CAccidentList(CHistoryDatabase& store, QWidget* parent = nullptr);

    int m_PickedId = 0;
    QString m_PickedName;
    QString m_PickedDescription;
    quint64 m_PickedLoss = 0;

public slots:
    void OnPick();
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnViewDetails();
    void OnHelp();
    void reject() override;

private:
    bool ReadList();
    int SelectedForChange();
    void ShowDetails(int accidentId, const QString& name);

    CHistoryDatabase& m_Store;
    CAccidentHistoryReportInfoList m_Types;
};
