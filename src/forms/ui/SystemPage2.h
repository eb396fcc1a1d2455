#pragma once

#include "common/ItemRef.h"

#include <QWizardPage>

#include <functional>
#include <optional>

class CApplicationState;
class CSystemPage1;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The wizard's second page, "System Wizard-System Components": the new system as a tree, with
// buttons that add a subsystem, function or hazard below the selected item.
class CSystemPage2 : public QWizardPage
{
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("System Wizard-System Components");

    // What an add form hands back after Save: the new row's id and name.
    struct CAddedItem
    {
        int id = 0;
        QString name;
    };
    // Opens the form that adds an item of a kind below parentId, modally; nothing when it was
    // cancelled.
    using CAddForm =
        std::function<std::optional<CAddedItem>(CItemKind kind, int parentId, QWidget* parent)>;

    CSystemPage2(CApplicationState& app, const CSystemPage1& details, QWidget* parent = nullptr);

    // Shown (after Next): the tree is rebuilt from the store and its system item selected.
    void initializePage() override;
    // Back: page 1 will update the row this wizard built.
    void cleanupPage() override;
    bool isComplete() const override { return true; }

    void SetAddForm(CAddForm form) { m_AddForm = std::move(form); }

    QTreeWidget* Tree() const { return m_Tree; }
    QPushButton* AddButton(CItemKind kind) const;
    // The id the next addition hangs below (0: none).
    int ParentId() const { return m_ParentId; }

    void OnAdd(CItemKind kind);

private:
    void Rebuild();
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, CItemKind kind, const QString& label, int id);
    void OnSelectionChanged(QTreeWidgetItem* item);

    CApplicationState& m_App;
    const CSystemPage1& m_Details;
    QTreeWidget* m_Tree;
    QPushButton* m_AddSubsystem;
    QPushButton* m_AddFunction;
    QPushButton* m_AddHazard;
    CAddForm m_AddForm;
    int m_ParentId = 0;
};
