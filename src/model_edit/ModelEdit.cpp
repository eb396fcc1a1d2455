#include "model_edit/ModelEdit.h"

#include "model_edit/ModelTransaction.h"

#include <algorithm>

namespace
{
// A step of this many rows or more writes them without the data folder's row triggers: below
// it, making them again costs more than they do.
constexpr qsizetype ManyRows = 2000;
} // namespace

CModelEdit::CModelEdit(QString text, CRowScope scope, CRowSnapshot before, CRowSnapshot after)
    : m_Text(std::move(text)), m_Scope(std::move(scope)), m_Before(std::move(before)),
      m_After(std::move(after))
{
}

bool CModelEdit::Undo(CModelDatabase& store, QString* refusal)
{
    return Apply(store, m_After, m_Before, QStringLiteral("undone"), refusal);
}

bool CModelEdit::Redo(CModelDatabase& store, QString* refusal)
{
    return Apply(store, m_Before, m_After, QStringLiteral("redone"), refusal);
}

bool CModelEdit::Apply(CModelDatabase& store, const CRowSnapshot& expected,
                       const CRowSnapshot& wanted, const QString& step, QString* refusal)
{
    if (refusal)
        refusal->clear();
    return InModelTransaction(
        store,
        [&]
        {
            // Read again under the writers' lock: no one can come in between.
            CRowSnapshot now;
            if (!now.Read(store, m_Scope))
                return false;
            if (!(now == expected))
            {
                if (refusal)
                    *refusal = QStringLiteral("\"%1\" cannot be %2: someone else changed what it "
                                              "changed since. Nothing was written, so nothing of "
                                              "theirs is overwritten.")
                                   .arg(m_Text, step);
                return false;
            }
            // One entry for the step, none for the rows it writes back.
            bool hazard = false;
            int id = 0;
            m_Scope.Item(hazard, id);
            return store.LogOperation(hazard ? CModelDatabase::RowTable::Hazard
                                             : CModelDatabase::RowTable::System,
                                      id, step, {}, m_Text) &&
                   (std::max(now.RowCount(), wanted.RowCount()) < ManyRows ||
                    store.ExpectManyRows()) &&
                   CRowSnapshot::Write(store, now, wanted);
        });
}
