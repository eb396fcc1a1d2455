#pragma once

#include "model_store/FaultTreeRows.h"
#include "model_store/Uncertainty.h"

#include <QComboBox>

#include <optional>

class CApplicationState;
class CNumberPairEdit;
class CUncertaintyButton;

// The "From fault tree" choice beside a number that a tree of the version may give: a hazard's
// HR or an event's Yes probability. With a tree chosen the number box shows the tree's top
// probability, read-only, and says which tree; choosing none again leaves the last value to
// edit. The form hands Change() to the model editor with its save.
class CFaultTreeLinkRow : public QComboBox
{
    Q_OBJECT
public:
    static inline const QString NoTree = QStringLiteral("(none: the number as typed)");

    CFaultTreeLinkRow(CApplicationState& app, CNumberPairEdit* number,
                      CUncertaintyButton* uncertainty, QWidget* parent = nullptr);

    // Reads the trees of version versionId and the link of item itemId's field (0: a new item).
    void Load(int versionId, int itemId, CUncertainty::Field field);
    // The tree chosen ("" for none).
    QString Tree() const;
    // What to write: nothing (as read), "" to unlink, or the tree to link to.
    std::optional<QString> Change() const;

private:
    void Follow();

    CApplicationState& m_App;
    CNumberPairEdit* m_Number;
    CUncertaintyButton* m_Uncertainty;
    CFaultTreeRows m_Rows;
    QString m_Read; // the tree linked when read
};
