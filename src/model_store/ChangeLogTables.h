#pragma once

#include "model_store/ChangeLogEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tables whose rows the change log follows, each with its logged fields, described once for
// both engines' triggers.
class CChangeLogTables
{
public:
    // One logged value of a row: its name in the log and its SQL over the row R (NEW or OLD).
    // raw is what tells a change (the column itself, so that numbers compare bit for bit).
    struct Field
    {
        QString name;   // SQL: the field's name in the log
        QString value;  // SQL: its text
        QString raw;    // SQL: compared between OLD and NEW
        QString reason; // SQL: a reason of its own (empty: the session's)
        QString initial = QStringLiteral("CAST(NULL AS TEXT)"); // SQL: its text before a first row
    };

    // A table whose rows are logged. Every SQL text names the row R.
    struct Logged
    {
        QString table;
        QString kind;    // the item's kind
        QString id;      // the item's identifier
        QString name;    // the item's name
        QString system;  // the System row the item's path goes through
        QString tail;    // what follows that row's path (" / " and names)
        bool fieldsOnly; // a row is a value of its item: added and removed rows are field changes
        QList<Field> fields;
        QString hazard;      // the hazard whose figures the row's change moves (empty: none)
        QStringList figures; // the columns that do (empty with a hazard: any change)
        int step = 4;        // the schema step that made the table (and, on a server, its log)
    };

    // A hazard's name and System row, over its identifier %1.
    static inline const QString HazardName =
        QStringLiteral("(SELECT Haz_Name FROM Hazard WHERE Haz_ID = %1)");
    static inline const QString HazardSystem =
        QStringLiteral("(SELECT System_ID FROM Hazard WHERE Haz_ID = %1)");

    static QList<Logged> All(CChangeLogEngine engine);
    // text as an SQL string literal.
    static QString Quote(const QString& text);
    // The SQL text of the number x, as the log writes numbers.
    static QString NumberText(CChangeLogEngine engine, const QString& x);
};
