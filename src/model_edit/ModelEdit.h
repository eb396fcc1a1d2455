#pragma once

#include "model_edit/RowScope.h"
#include "model_edit/RowSnapshot.h"

#include <QString>

class CModelDatabase;

// One change of the model as the rows it changed: their scope, and every row of it as the change
// found it and as it left it. Undo writes the rows as they were, redo as the change left them,
// each in one transaction, and only when the rows are still as the other left them: a change
// someone else made since is never overwritten.
class CModelEdit
{
public:
    CModelEdit(QString text, CRowScope scope, CRowSnapshot before, CRowSnapshot after);

    // What the change was, as the Edit menu names it ("Edit Hazard H3").
    const QString& Text() const { return m_Text; }
    const CRowSnapshot& Before() const { return m_Before; }
    const CRowSnapshot& After() const { return m_After; }

    // False with *refusal set when someone else changed the rows since (nothing written), or
    // after the store's message.
    bool Undo(CModelDatabase& store, QString* refusal);
    bool Redo(CModelDatabase& store, QString* refusal);

private:
    bool Apply(CModelDatabase& store, const CRowSnapshot& expected, const CRowSnapshot& wanted,
               const QString& step, QString* refusal);

    QString m_Text;
    CRowScope m_Scope;
    CRowSnapshot m_Before;
    CRowSnapshot m_After;
};
