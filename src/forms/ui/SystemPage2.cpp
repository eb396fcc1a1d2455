/*
 * Builds the wizard's second page: a tree of the system stored by page 1, with three add buttons
 * beside it. Each button calls OnAdd with its kind. OnAdd opens the form given through SetAddForm
 * below the row id that OnSelectionChanged took from the current item, and on Save hangs the
 * returned row under that item. initializePage and cleanupPage both point the session's open
 * system at page 1's row. Rebuild reads the tree from the store each time the page is shown. With
 * no add form set, no add button is ever enabled.
 */
#include "forms/ui/SystemPage2.h"

#include "common/Prompter.h"
#include "common/ui/ShellIcons.h"
#include "forms/ui/FormBanner.h"
#include "forms/ui/SystemPage1.h"
#include "forms/ui/SystemTreeItems.h"
#include "model_edit/ApplicationState.h"
#include "model_store/ModelDatabase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
const QString RetrieveFailed = QStringLiteral("Unable to retrieve System details.");
} // namespace

CSystemPage2::CSystemPage2(CApplicationState& app, const CSystemPage1& details, QWidget* parent)
    : QWizardPage(parent), m_App(app), m_Details(details), m_Tree(new QTreeWidget(this)),
      m_AddSubsystem(new QPushButton(tr("Add &Subsystem..."), this)),
      m_AddFunction(new QPushButton(tr("Add &Function..."), this)),
      m_AddHazard(new QPushButton(tr("Add &Hazard..."), this))
{
    setObjectName(QStringLiteral("systemPage2"));
    m_Tree->setObjectName(QStringLiteral("componentTree"));
    m_Tree->setAccessibleName(QStringLiteral("System components"));
    m_Tree->setWhatsThis(tr("The new system with its subsystems, functions and hazards. Select "
                            "the item below which the next one is added."));
    m_Tree->setHeaderHidden(true);
    m_Tree->setColumnCount(1);
    m_Tree->setIconSize(QSize(32, 32));
    m_Tree->setRootIsDecorated(true);
    m_Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_Tree->header()->setStretchLastSection(false);

    // One entry per add button, holding its object name, its kind (for the icon and for OnAdd) and
    // its What's This text, so the loop below sets each button up alike.
    const struct
    {
        QPushButton* button;
        const char* name;
        CItemKind kind;
        const char* help;
    } buttons[] = {
        {m_AddSubsystem, "addSubsystemButton", CItemKind::Subsystem,
         "Adds a subsystem below the selected system."},
        {m_AddFunction, "addFunctionButton", CItemKind::Function,
         "Adds a function below the selected system or subsystem."},
        {m_AddHazard, "addHazardButton", CItemKind::Hazard,
         "Adds a hazard to the selected system, subsystem or function."},
    };
    auto* column = new QVBoxLayout;
    for (const auto& b : buttons)
    {
        b.button->setObjectName(QString::fromLatin1(b.name));
        // The accessible name is the text without its mnemonic ampersand: "Add &Subsystem..."
        // becomes "Add Subsystem...".
        b.button->setAccessibleName(b.button->text().remove(QLatin1Char('&')));
        b.button->setWhatsThis(tr(b.help));
        // Buttons are never auto-default, so Enter goes to the wizard's own buttons; they start
        // disabled until OnSelectionChanged enables them.
        b.button->setAutoDefault(false);
        b.button->setEnabled(false);
        b.button->setIcon(CShellIcons::TreeImage(b.kind));
        column->addWidget(b.button);
        // buttons is a local array that ends with the constructor, so each lambda captures its own
        // copy of the kind rather than b.
        const CItemKind kind = b.kind;
        connect(b.button, &QPushButton::clicked, this, [this, kind] { OnAdd(kind); });
    }
    column->addStretch(1);

    auto* hint = new QLabel(tr("Select an item in the tree, then add what belongs below it. "
                               "Finish opens the system in the system tree."),
                            this);
    hint->setWordWrap(true);
    auto* body = new QHBoxLayout;
    body->addWidget(m_Tree, 1);
    body->addLayout(column);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CFormBanner(CShellIcons::TreeImage(CItemKind::Subsystem),
                                      tr("New system: its components"), this));
    layout->addSpacing(6);
    layout->addWidget(hint);
    layout->addLayout(body, 1);

    QWidget::setTabOrder(m_Tree, m_AddSubsystem);
    QWidget::setTabOrder(m_AddSubsystem, m_AddFunction);
    QWidget::setTabOrder(m_AddFunction, m_AddHazard);
    // Only the new current item matters; the previous one passed by the signal is ignored.
    connect(m_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnSelectionChanged(current); });
}

QPushButton* CSystemPage2::AddButton(CItemKind kind) const
{
    switch (kind)
    {
    case CItemKind::Subsystem:
        return m_AddSubsystem;
    case CItemKind::Function:
        return m_AddFunction;
    case CItemKind::Hazard:
        return m_AddHazard;
    default:
        // nullptr for any kind other than the three that have a button.
        return nullptr;
    }
}

void CSystemPage2::initializePage()
{
    // The page works on the row page 1 stored, for example id 42 after the first Next. Selecting
    // the first top-level item then runs OnSelectionChanged, which sets m_ParentId and the
    // buttons.
    m_App.m_Session.SetOpenSystemId(m_Details.SystemId());
    Rebuild();
    if (m_Tree->topLevelItemCount() > 0)
        m_Tree->setCurrentItem(m_Tree->topLevelItem(0));
    m_Tree->setFocus();
}

void CSystemPage2::cleanupPage()
{
    // On Back, the session stays on the row this wizard built.
    m_App.m_Session.SetOpenSystemId(m_Details.SystemId());
}

QTreeWidgetItem* CSystemPage2::AddItem(QTreeWidgetItem* parent, CItemKind kind,
                                       const QString& label, int id)
{
    return CSystemTreeItems::NewItem(m_Tree, parent, kind, label, id);
}

void CSystemPage2::Rebuild()
{
    m_Tree->clear();
    // The parent id is reset with the tree, since the item it came from is gone. If the read
    // fails, the tree stays empty and the message is shown.
    m_ParentId = 0;
    CSystemList rows;
    if (!m_App.m_pModelStore->GetSystem(rows, m_Details.SystemId()))
    {
        CPrompter::Message(RetrieveFailed);
        return;
    }
    CSystemTreeItems::AddOutline(
        m_Tree, CSystemOutline::Build(*m_App.m_pModelStore, rows,
                                      {RetrieveFailed, CPrompter::Icon::Information}));
    m_Tree->expandAll();
}

void CSystemPage2::OnSelectionChanged(QTreeWidgetItem* item)
{
    const CItemKind kind = CSystemTreeItems::KindOf(item);
    // The item carries its row's id, so two items of one name are told apart.
    m_ParentId = IsSystemRow(kind) ? CSystemTreeItems::ValueOf(item) : 0;
    // Selecting a system item also makes its row the session's open system.
    if (kind == CItemKind::System)
        m_App.m_Session.SetOpenSystemId(m_ParentId);
    const bool canAdd = bool(m_AddForm);
    // Subsystems go only under a system, functions under a system or subsystem, and hazards under
    // any system row; all three also need an add form.
    m_AddSubsystem->setEnabled(canAdd && kind == CItemKind::System);
    m_AddFunction->setEnabled(canAdd &&
                              (kind == CItemKind::System || kind == CItemKind::Subsystem));
    m_AddHazard->setEnabled(canAdd && IsSystemRow(kind));
}

void CSystemPage2::OnAdd(CItemKind kind)
{
    QTreeWidgetItem* selected = m_Tree->currentItem();
    // Nothing is added without a selected item, a parent row id and an add form. An empty
    // optional, meaning the form was cancelled, adds nothing either.
    if (selected && m_ParentId != 0 && m_AddForm)
    {
        if (const std::optional<CAddedItem> added = m_AddForm(kind, m_ParentId, this))
        {
            // The new item goes under the selected item, with the returned id as its value; the
            // store is not read again.
            AddItem(selected, kind, added->name, added->id);
            m_Tree->expandAll();
            m_Tree->viewport()->update();
        }
    }
    // Focus and the current item go back to the item that was selected, after a cancel as well as
    // after a save.
    m_Tree->setFocus();
    m_Tree->setCurrentItem(selected);
}
