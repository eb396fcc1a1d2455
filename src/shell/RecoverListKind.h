#pragma once

#include "history/ui/HistoryListTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class CApplicationState;
class CModelRecovery;

// What tells the four Recover window lists apart: captions, columns, texts, help topic, which
// rows they hold and which row work Recover and Delete do. The dialog itself is one class.
struct CRecoverListKind
{
    enum Kind
    {
        System,
        SubsystemOrFunction,
        Hazard,
        Event
    };
    // What the window does once a row has been brought back.
    enum class AfterRecover
    {
        ReopenSystem,    // the tree shows the open system again
        RebuildEventTree // the editor and the diagram are rebuilt, the results dropped
    };

    static const CRecoverListKind& Of(Kind kind);

    Kind kind;
    QString objectName;
    QString caption;
    QList<CHistoryListTable::Column> columns;
    int idColumn; // the row's identifier, for Recover and Delete

    // Tooltips, and the list's name for assistive technology.
    QString recoverTip;
    QString listTip;
    QString helpTip;
    QString listName;
    QString listHelp; // pop-up help of the list

    QString recoverQuestion;
    QString deleteQuestion;
    QString selectForRecoverStatus; // no row selected
    QString selectForDeleteStatus;

    // Status texts.
    QString opening;
    QString recoverCancelled;
    QString recovered;
    QString deleteCancelled;
    QString deleted;
    bool deletedShownFirst; // the Deleted text comes before the delete, not after it
    QString closing;
    QString helpShown;

    QString helpTopic;
    QString readFailure; // the open system's rows could not be read

    // Appends the list's rows (one text per column) for the open system; false on a failure.
    bool (*read)(CModelRecovery& recovery, const CApplicationState& state,
                 QList<QStringList>& rows);
    bool (CModelRecovery::*recover)(int id);
    bool (CModelRecovery::*deleteForGood)(int id);
    AfterRecover afterRecover;
};
