#include "model_store/ReadFailureWatch.h"

#include "common/Prompter.h"
#include "model_store/ModelDatabase.h"

#include <QDir>
#include <QFileInfo>

CReadFailureWatch::CReadFailureWatch(const CModelDatabase& store)
    : m_Store(store), m_FailuresBefore(store.ReadFailures())
{
}

bool CReadFailureWatch::Failed() const
{
    return m_Store.ReadFailures() != m_FailuresBefore;
}

QString CReadFailureWatch::DamagedMessage(const QString& whatStopped) const
{
    // A server has said why itself (a lost connection, a refused statement): no file to repair.
    if (m_Store.IsServer())
        return QStringLiteral("%1: the models on %2 could not be read in full, and nothing is "
                              "concluded from part of it.")
            .arg(whatStopped, CModelDatabase::ServerName(m_Store.Path()));
    const QString path = QDir::toNativeSeparators(QFileInfo(m_Store.Path()).absoluteFilePath());
    return QStringLiteral("%1: the model database could not be read in full, and nothing is "
                          "concluded from part of it.\n"
                          "The file %2 may be damaged. Check it with\n"
                          "  sqlite3 \"%2\" \"PRAGMA integrity_check\"\n"
                          "then restore it from a backup copy, or recover what it still holds "
                          "into a new file and put that in its place:\n"
                          "  sqlite3 \"%2\" \".recover\" | sqlite3 Recovered.mdb")
        .arg(whatStopped, path);
}

void CReadFailureWatch::ShowDamaged(const QString& whatStopped) const
{
    // The server's own message was shown when the read failed: one message is enough, the
    // status bar says what stopped.
    if (m_Store.IsServer())
        CPrompter::Status(whatStopped + QStringLiteral("......."));
    else
        CPrompter::Message(DamagedMessage(whatStopped), CPrompter::Icon::Error);
}
