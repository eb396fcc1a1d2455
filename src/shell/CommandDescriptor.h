#pragma once

#include "common/ui/CommandPlace.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class CSessionState;

// One command of the window, declared in one place: what shows it (text, tips, picture, keys
// and where it is in the menus and the toolbar), when it is enabled and what it does.
struct CCommandDescriptor
{
    using Handler = std::function<void()>;
    using Rule = std::function<bool(const CSessionState&)>;

    int id = 0;
    QString text{};
    QString statusTip{};
    QString toolTip{};
    QIcon icon{};
    QList<QKeySequence> keys{};
    QList<CCommandPlace> places{};
    // Without a rule the command is enabled whenever it has a handler.
    Rule enabled{};
    // A context menu's entry offers the command only where this holds as well (a key or the
    // toolbar may still give it, for the command to say why it cannot).
    Rule entryEnabled{};
    // A context menu lists the entry only where this holds (the fault tree commands are listed
    // on versions and fault tree items, not on every item).
    Rule entryShown{};
    Handler handler{};
};
