#include "shell/CommandRegistry.h"

#include "common/SessionState.h"

#include <QAction>
#include <QMenu>

CCommandRegistry::CCommandRegistry(CSessionState& session, QObject* parent)
    : QObject(parent), m_Session(session)
{
    connect(&m_Session, &CSessionState::Changed, this, &CCommandRegistry::UpdateActions);
}

void CCommandRegistry::Add(int id, Handler handler, Rule enabled)
{
    CEntry& entry = m_Entries[id];
    entry.handler = std::move(handler);
    entry.enabled = std::move(enabled);
    UpdateActions();
}

void CCommandRegistry::SetHandler(int id, Handler handler)
{
    m_Entries[id].handler = std::move(handler);
    UpdateActions();
}

void CCommandRegistry::SetAction(int id, QAction* action)
{
    m_Entries[id].action = action;
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    UpdateActions();
}

QAction* CCommandRegistry::Action(int id) const
{
    const auto it = m_Entries.find(id);
    return it == m_Entries.end() ? nullptr : it->action.data();
}

bool CCommandRegistry::IsEnabled(int id) const
{
    const auto it = m_Entries.find(id);
    return it != m_Entries.end() && it->handler && (!it->enabled || it->enabled(m_Session));
}

bool CCommandRegistry::Execute(int id)
{
    UpdateActions();
    if (!IsEnabled(id))
        return false;
    // A copy: the command may replace its own entry while it runs.
    const Handler handler = m_Entries.value(id).handler;
    handler();
    UpdateActions();
    return true;
}

void CCommandRegistry::UpdateActions()
{
    for (auto it = m_Entries.cbegin(); it != m_Entries.cend(); ++it)
        if (it->action)
            it->action->setEnabled(IsEnabled(it.key()));
}

QAction* CCommandRegistry::AddEntry(QMenu* menu, const QString& text, int id, bool disabled)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setEnabled(!disabled && IsEnabled(id));
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    return action;
}
