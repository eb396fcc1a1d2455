#pragma once

#include "common/ui/CommandSource.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <functional>

class CSessionState;
class QAction;
class QMenu;

// Every command of the window by its id: the QAction that menus, toolbar and keys share, the
// handler, and the rule that enables it, computed from the session state. Context menus add
// entries of their own that give their command here. Nothing else keeps an enable flag.
class CCommandRegistry : public QObject, public CCommandSource
{
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool(const CSessionState&)>;

    explicit CCommandRegistry(CSessionState& session, QObject* parent = nullptr);

    // Adds or replaces a command; without a rule it is enabled whenever it has a handler.
    void Add(int id, Handler handler, Rule enabled = {});
    // Replaces only the handler, keeping the rule; without one the command stays disabled.
    void SetHandler(int id, Handler handler);
    // The action that shows the command; triggering it gives the command.
    void SetAction(int id, QAction* action);
    QAction* Action(int id) const;

    bool IsEnabled(int id) const;
    // Runs the command when it is enabled; false when it is not.
    bool Execute(int id) override;
    // Sets every action's enabled state from the rules.
    void UpdateActions();

    // A context-menu entry for id with the menu's own text, enabled by the rule unless the
    // menu disables it.
    QAction* AddEntry(QMenu* menu, const QString& text, int id, bool disabled = false) override;

    const CSessionState& Session() const { return m_Session; }

private:
    struct CEntry
    {
        Handler handler;
        Rule enabled;
        QPointer<QAction> action;
    };

    CSessionState& m_Session;
    QMap<int, CEntry> m_Entries;
};
