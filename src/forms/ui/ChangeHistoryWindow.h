#pragma once

#include "common/ItemRef.h"
#include "forms/ui/LogTableWindow.h"
#include "model_edit/ChangeHistory.h"

#include <optional>

class CModelDatabase;
class QComboBox;
class QDateEdit;

// "Change History...": the change log of a system, or of one item of it, oldest first: when,
// who, the version, the item and its path, the field, old and new value, and why; filtered by
// person and by date, ordered by any column, saved as CSV (the columns of `quillon log`).
class CChangeHistoryWindow : public CLogTableWindow
{
    Q_OBJECT
public:
    // The whole system when item is empty; otherwise the entries of that item (by its row, so
    // that another item of the same name is not mixed in), itemText naming it in the title.
    CChangeHistoryWindow(CModelDatabase& store, const QString& system, std::optional<CItemRef> item,
                         const QString& itemText, QWidget* parent = nullptr);

    // Reads the log again; false (the reason in the summary line) when it cannot be read.
    bool Refresh();
    QComboBox* PersonFilter() const { return m_Person; }
    QDateEdit* SinceFilter() const { return m_Since; }

protected:
    QString SuggestedFileName() const override;

private:
    void OnFilter();

    CModelDatabase& m_Store;
    QString m_System;
    std::optional<CItemRef> m_Item;
    QString m_ItemText;
    QComboBox* m_Person;
    QDateEdit* m_Since;
    QList<CChangeHistory::Entry> m_Entries;
};
