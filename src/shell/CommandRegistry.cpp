/*
 * Keeps each command's descriptor and its action by id, with m_Order holding the ids in the order
 * they first arrived so that Commands() lists them stably. Every change to a command and every
 * session change reruns UpdateActions, which sets each registered action's enabled state from
 * IsEnabled. Triggering a registered action or a context-menu entry made by FillMenu goes through
 * Execute, which checks the rule again before it runs the handler.
 */
#include "shell/CommandRegistry.h"

#include "common/SessionState.h"
#include "shell/CommandMenus.h"

#include <QAction>
#include <QMenu>

CCommandRegistry::CCommandRegistry(CSessionState& session, QObject* parent)
    : QObject(parent), m_Session(session)
{
    // Any session change may flip a rule, so every action's state is recomputed each time.
    connect(&m_Session, &CSessionState::Changed, this, &CCommandRegistry::UpdateActions);
}

void CCommandRegistry::Add(CCommandDescriptor command)
{
    const int id = command.id;
    // An id joins m_Order only once, so replacing a command keeps its first place.
    if (!m_Entries.contains(id))
        m_Order << id;
    CEntry& entry = m_Entries[id];
    // Read before the move, because command is moved into the entry on the next line.
    const bool shown = !command.text.isEmpty();
    entry.command = std::move(command);
    // An action is made only for a descriptor with text, and only once per id; a later Add for the
    // same id keeps the earlier action.
    if (shown && !entry.action)
    {
        const CCommandDescriptor& c = entry.command;
        auto* action = new QAction(c.text, this);
        action->setData(id);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setStatusTip(c.statusTip);
        if (!c.toolTip.isEmpty())
            action->setToolTip(c.toolTip);
        if (!c.icon.isNull())
            action->setIcon(c.icon);
        action->setShortcuts(c.keys);
        // SetAction records the action in the entry and connects its triggered signal to Execute.
        SetAction(id, action);
    }
    UpdateActions();
}

void CCommandRegistry::Add(int id, Handler handler, Rule enabled)
{
    // Starts from the stored descriptor (a default one for a new id), so text, places and keys are
    // kept and only the id, handler and rule are replaced.
    CCommandDescriptor command = m_Entries.value(id).command;
    command.id = id;
    command.handler = std::move(handler);
    command.enabled = std::move(enabled);
    if (!m_Entries.contains(id))
        m_Order << id;
    m_Entries[id].command = std::move(command);
    UpdateActions();
}

void CCommandRegistry::SetHandler(int id, Handler handler)
{
    // operator[] makes an entry for an unknown id without adding it to m_Order, so Commands() does
    // not list that command.
    m_Entries[id].command.handler = std::move(handler);
    UpdateActions();
}

void CCommandRegistry::SetAction(int id, QAction* action)
{
    if (!m_Entries.contains(id))
        m_Order << id;
    m_Entries[id].action = action;
    m_Entries[id].command.id = id;
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    UpdateActions();
}

QAction* CCommandRegistry::Action(int id) const
{
    const auto it = m_Entries.find(id);
    // The QPointer yields null once the action has been deleted.
    return it == m_Entries.end() ? nullptr : it->action.data();
}

int CCommandRegistry::IdOf(const QAction* action)
{
    // Reads the id that setData stored; a null action, or one without data, gives 0.
    return action ? action->data().toInt() : 0;
}

QList<const CCommandDescriptor*> CCommandRegistry::Commands() const
{
    QList<const CCommandDescriptor*> commands;
    for (int id : m_Order)
        commands << &m_Entries.find(id)->command;
    return commands;
}

bool CCommandRegistry::IsEnabled(int id) const
{
    const auto it = m_Entries.find(id);
    if (it == m_Entries.end())
        return false;
    const CCommandDescriptor& c = it->command;
    // Without a handler the command is disabled whatever its rule says; without a rule it is
    // enabled whenever it has a handler.
    return c.handler && (!c.enabled || c.enabled(m_Session));
}

bool CCommandRegistry::Execute(int id)
{
    // Refreshes first, so the actions agree with the rule that is checked next.
    UpdateActions();
    if (!IsEnabled(id))
        return false;
    // A copy: the command may replace its own entry while it runs.
    const Handler handler = m_Entries.value(id).command.handler;
    handler();
    // The handler may have changed the session or the commands, so the actions are brought up to
    // date again.
    UpdateActions();
    return true;
}

void CCommandRegistry::UpdateActions()
{
    for (auto it = m_Entries.cbegin(); it != m_Entries.cend(); ++it)
        if (it->action)
            it->action->setEnabled(IsEnabled(it.key()));
}

void CCommandRegistry::FillMenu(QMenu* menu, CCommandPlace::Bar bar)
{
    QList<const CCommandDescriptor*> shown = Commands();
    // Commands whose entryShown rule rejects the session are left out of the menu.
    shown.removeIf([this](const CCommandDescriptor* c)
                   { return c->entryShown && !c->entryShown(m_Session); });
    CCommandMenus::Fill(
        menu, shown, bar,
        [this](QMenu* to, const CCommandDescriptor& c, const CCommandPlace& place)
        {
            QAction* action = to->addAction(place.text.isEmpty() ? c.text : place.text);
            action->setData(c.id);
            // The entry needs both the command's own rule and the entry's rule, if it has one. Its
            // state is fixed when the menu is filled.
            action->setEnabled(IsEnabled(c.id) && (!c.entryEnabled || c.entryEnabled(m_Session)));
            // These actions belong to the menu rather than to the entries, so UpdateActions never
            // touches them.
            connect(action, &QAction::triggered, this, [this, id = c.id] { Execute(id); });
        });
}
