#pragma once

#include "history/EventHistoryReport.h"
#include "history/ui/HistoryListDialog.h"

class CHistoryDatabase;

// The library of reference events: New, Edit, Delete, and a double-click that picks a row for
// the event form (read m_PickedName, m_PickedDescription, m_PickedProbability after OK).
class CEventList : public CHistoryListDialog
{
    Q_OBJECT
public:
    explicit CEventList(CHistoryDatabase& store, QWidget* parent = nullptr);

    QString m_PickedName;
    QString m_PickedDescription;
    double m_PickedProbability = 0.0; // the value as the list shows it

public slots:
    void OnPick();
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnHelp();
    void reject() override;

private:
    bool ReadList();
    int Selected(const QString& statusDots);

    CHistoryDatabase& m_Store;
    CEventHistoryReportList m_Events;
};
