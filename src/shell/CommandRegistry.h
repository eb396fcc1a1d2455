#pragma once

#include "common/ui/CommandSource.h"
#include "shell/CommandDescriptor.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class CSessionState;
class QAction;
class QMenu;

// Every command of the window by its id, as its descriptor declares it: the QAction that menus,
// toolbar and keys share, the handler, and the rule that enables it, computed from the session
// state. Context menus are filled from the descriptors too. Nothing else keeps an enable flag.
class CCommandRegistry : public QObject, public CCommandSource
{
    Q_OBJECT
public:
    using Handler = CCommandDescriptor::Handler;
    using Rule = CCommandDescriptor::Rule;

    explicit CCommandRegistry(CSessionState& session, QObject* parent = nullptr);

    // Adds or replaces a command with its action (made here when the descriptor has a text).
    void Add(CCommandDescriptor command);
    // Adds or replaces a command shown by no action of its own.
    void Add(int id, Handler handler, Rule enabled = {});
    // Replaces only the handler, keeping the rule; without one the command stays disabled.
    void SetHandler(int id, Handler handler);
    // The action that shows the command; triggering it gives the command.
    void SetAction(int id, QAction* action);
    QAction* Action(int id) const;
    static int IdOf(const QAction* action);

    // The declared commands, in the order they were added.
    QList<const CCommandDescriptor*> Commands() const;

    bool IsEnabled(int id) const;
    // Runs the command when it is enabled; false when it is not.
    bool Execute(int id) override;
    // Sets every action's enabled state from the rules.
    void UpdateActions();

    void FillMenu(QMenu* menu, CCommandPlace::Bar bar) override;

    const CSessionState& Session() const { return m_Session; }

private:
    struct CEntry
    {
        CCommandDescriptor command;
        QPointer<QAction> action;
    };

    CSessionState& m_Session;
    QMap<int, CEntry> m_Entries;
    QList<int> m_Order;
};
