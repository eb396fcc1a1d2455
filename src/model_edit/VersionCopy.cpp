/*
 * Saves a system version as a new version in one transaction. It reads the System row, picks the
 * number after the latest version of that name, logs the operation, renumbers the version's rows,
 * and writes a copy that carries the old number. The caller's result is written only once all of
 * that has committed.
 */
#include "model_edit/VersionCopy.h"

#include "common/Prompter.h"
#include "model_edit/ModelTransaction.h"

bool CVersionCopy::SaveAsNewVersion(int sysId, Result& result)
{
    // Filled inside the transaction and moved out only on success, so a failed call leaves result
    // as the caller gave it.
    Result made;
    const bool ok = InModelTransaction(
        m_Store,
        [&]
        {
            CSystemList row;
            if (!m_Store.GetSystem(row, sysId) || row.isEmpty())
            {
                CPrompter::Message(QStringLiteral("Unable to retrieve System details"));
                return false;
            }
            made.Name = row.first().Sys_Name;
            made.OldVersion = row.first().Version;

            CSystemList latest;
            if (!m_Store.GetLatestSystemVersion(latest, made.Name))
                return false;
            // For example, a latest version of 3 gives 4; no row of that name gives 1.
            made.NewVersion = 1 + (latest.isEmpty() ? 0 : latest.first().Version);
            // One entry for the whole copy.
            return m_Store.LogOperation(CModelDatabase::RowTable::System, sysId,
                                        QStringLiteral("saved as new version"),
                                        QString::number(made.OldVersion),
                                        QString::number(made.NewVersion)) &&
                   m_Store.ExpectManyRows() &&
                   m_Store.SetSystemVersion(sysId, made.OldVersion, made.NewVersion) &&
                   CopySystemVersion(sysId, made.OldVersion, made.NewVersion, made.Copy);
        });
    // Result is only moved out after the commit has also succeeded.
    if (ok)
        result = std::move(made);
    return ok;
}

bool CVersionCopy::CopySystemVersion(int sysId, int oldVersion, int /*newVersion*/,
                                     CCopiedItem& made)
{
    CPrompter::Status(QStringLiteral("Copy the System......."));
    // Its own transaction lets it run alone; under SaveAsNewVersion it joins that transaction, so
    // a failed copy also undoes the renumbering.
    return InModelTransaction(m_Store,
                              [&]
                              {
                                  // Reads System row sysId with its live contents, which at this
                                  // point already carries the new number.
                                  CSubtreeCopier::SystemSource source;
                                  if (!m_Copier.ReadSystem(sysId, source))
                                      return false;
                                  // Written as a new top item (parent 0) under the same name and
                                  // the old version number.
                                  return m_Copier.WriteSystem(source, 0, source.row.Sys_Name,
                                                              oldVersion, CSubtreeCopier::TopOfCopy,
                                                              made);
                              });
}
