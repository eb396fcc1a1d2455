#pragma once

#include <QString>
#include <QStringList>

// Moving a team's models from one store to another (a data folder's two files, or a server
// database that holds both stores' tables): every row of every table, deleted ones with their
// flags, with its identifiers, and each table's counter moved past the highest identifier the
// source ever gave (pictures are named after Haz_ID). The target must hold no rows yet; it is
// written in one transaction (a server) or one per file, committed only when all is copied.
class CStoreMigration
{
public:
    // Where each store's tables are: a file path or a connection URI (the same URI for both).
    struct Place
    {
        QString model;
        QString history;
    };

    // The tables come from the stores' schema statements (SQLite's words), model then history.
    CStoreMigration(const QStringList& modelSchema, const QStringList& historySchema)
        : m_ModelSchema(modelSchema), m_HistorySchema(historySchema)
    {
    }

    // False after the message (the store's, or one that says why the target was refused);
    // nothing is written then. copied counts the rows.
    bool Migrate(const Place& from, const Place& to, qint64* copied = nullptr);

private:
    QStringList m_ModelSchema;
    QStringList m_HistorySchema;
};
