#pragma once

#include "history/HistoryChecks.h"
#include "history/ui/HistoryDialog.h"

#include <array>

class CHistoryDatabase;
class CNumericEditBox;
class QLineEdit;

// One recorded accident of an accident type: four losses with their correction factors and the
// people exposed. For an add set m_AccidentName and m_AccidentId, for an edit m_IsEdit,
// m_AccidentName and m_RecordId, before exec(). OK means the library was changed.
class CAccidentHistory : public CHistoryDialog
{
    Q_OBJECT
public:
    explicit CAccidentHistory(CHistoryDatabase& store, QWidget* parent = nullptr);

    bool m_IsEdit = false;
    QString m_AccidentName;
    int m_AccidentId = 0;
    int m_RecordId = 0;

    // The boxes in the order they are checked: the four losses, the people exposed, then the
    // four factors.
    static constexpr int BoxCount = 9;
    CNumericEditBox* Box(int index) const { return m_Boxes[size_t(index)]; }

public slots:
    void OnSave();
    void OnHelp();
    void reject() override;

protected:
    void Start() override;

private:
    CHistoryDatabase& m_Store;
    QLineEdit* m_Name;
    std::array<CNumericEditBox*, BoxCount> m_Boxes{};
};
