/*
 * Helpers shared by the quillon commands: opening the data folder's databases, making the stores,
 * printing output lines, reading whole-number option values and showing usage errors. Each failure
 * path shows a message through CPrompter and hands back false or an exit status, which the command
 * returns as its own.
 */
#include "cli/CliCommand.h"

#include "common/DataPaths.h"
#include "common/Prompter.h"
#include "common/TextLine.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/DataFolder.h"
#include "model_store/DatabaseConnection.h"

#include <cstdio>

bool CCliCommand::OpenDatabases(CApplicationState& state, bool libraries)
{
    // The flag picks between opening both databases and opening the model database alone;
    // whichever call runs decides the result.
    if (libraries ? state.OpenDatabases() : state.OpenModelDatabase())
        return true;
    CPrompter::Message(QStringLiteral("Unable to initialize the database"));
    return false;
}

int CCliCommand::InitStores(const std::function<bool()>& fill)
{
    // An empty server setting means file databases, so there is no server to reach first and Init
    // alone decides.
    if (!CDataPaths::DatabaseServer().isEmpty())
    {
        // Init's own failures (a database that holds tables) are not the server's: reach it
        // first, as no store (a store's connection would take the database's schema in hand).
        CDatabaseConnection server(QStringLiteral("Unable to connect to the Database"), 0);
        // A server that cannot be reached ends here with StoreFailed (2), kept apart from Init's
        // refusal of stores that exist already, which gives 1.
        if (!server.Open(CDataPaths::DatabaseServer()))
        {
            CPrompter::Message(QStringLiteral("Unable to initialize the database"));
            return StoreFailed;
        }
    }
    return CDataFolder::Init(fill) ? 0 : 1;
}

void CCliCommand::Print(const QString& line)
{
    // The text is encoded as UTF-8 and one newline is added, so each call writes exactly one line;
    // the flush sends it out at once instead of leaving it in the buffer.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

bool CCliCommand::ReadWholeNumber(const QString& option, const QString& text, qint64 low,
                                  qint64 high, qint64& value)
{
    bool ok = false;
    // toLongLong fails on empty text, stray characters or a number beyond qint64; for example
    // "12x" fails the parse, and "0" with low 1 parses but fails the range check, so both show the
    // message.
    const qint64 read = text.toLongLong(&ok);
    if (ok && read >= low && read <= high)
    {
        value = read;
        return true;
    }
    CPrompter::Message(
        QStringLiteral("%1 does not take \"%2\": it takes a whole number from %3 to %4.")
            .arg(option, CTextLine::OneLine(text), QString::number(low), QString::number(high)),
        CPrompter::Icon::Error);
    return false;
}

int CCliCommand::UsageError(const char* usage)
{
    CPrompter::Message(QStringLiteral("usage: quillon [--data DIR] ") + QString::fromUtf8(usage),
                       CPrompter::Icon::Error);
    return 2;
}
