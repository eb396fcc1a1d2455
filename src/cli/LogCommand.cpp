/*
 * Prints the change log of one system by name, filtered by version, date and item. Log builds a
 * CChangeHistory::Filter from the options, reads the matching entries and the system's live
 * versions, and then prints them as text, JSON or CSV. It uses the same format check and stdout
 * writer as the hazard log's commands.
 */
#include "cli/CliCommand.h"
#include "cli/HazardLogOutput.h"
#include "cli/SystemLookup.h"

#include "common/CsvLine.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ChangeHistory.h"
#include "model_exchange/JsonOut.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"

namespace
{
const char* const LogUsage =
    "log NAME [--version N] [--since DATE] [--item LABEL] [--format text|json|csv]";

// One line per entry. ": old -> new" is added only when either value is non-null, and a reason
// only when it is non-null, so a null value and an empty one print differently. The 160 characters
// reserved per entry lower how often the string has to grow.
QByteArray Text(const QList<CChangeHistory::Entry>& entries)
{
    QString out;
    out.reserve(entries.size() * 160);
    for (const CChangeHistory::Entry& e : entries)
    {
        out += e.at + QLatin1String("  ") + e.user + QLatin1String("  version ") +
               QString::number(e.version) + QLatin1String("  ") + e.path + QLatin1String("  ") +
               e.field;
        if (!e.oldValue.isNull() || !e.newValue.isNull())
            out += QLatin1String(": ") + e.oldValue + QLatin1String(" -> ") + e.newValue;
        if (!e.reason.isNull())
            out += QLatin1String("  (") + e.reason + u')';
        out += u'\n';
    }
    return out.toUtf8();
}

// Null old, new or reason values become JSON null through StringOrNull, and empty strings stay "".
QByteArray Json(const QList<CChangeHistory::Entry>& entries)
{
    CJsonOut out;
    out.text.reserve(entries.size() * 300);
    out.Open('{');
    out.Next("changes");
    out.Open('[');
    for (const CChangeHistory::Entry& e : entries)
    {
        out.Next();
        out.Open('{');
        out.String("at", e.at);
        out.String("user", e.user);
        out.Integer("version", e.version);
        out.String("item", e.item);
        out.String("path", e.path);
        out.String("field", e.field);
        out.StringOrNull("old", e.oldValue);
        out.StringOrNull("new", e.newValue);
        out.StringOrNull("reason", e.reason);
        out.Close('}');
    }
    out.Close(']');
    out.Close('}');
    return out.Finished();
}

// A header row, then one CSV row per entry in the same column order.
QByteArray Csv(const QList<CChangeHistory::Entry>& entries)
{
    QByteArray out =
        CsvLine({QStringLiteral("at"), QStringLiteral("user"), QStringLiteral("version"),
                 QStringLiteral("item"), QStringLiteral("path"), QStringLiteral("field"),
                 QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("reason")});
    for (const CChangeHistory::Entry& e : entries)
        out += CsvLine({e.at, e.user, QString::number(e.version), e.item, e.path, e.field,
                        e.oldValue, e.newValue, e.reason});
    return out;
}

// Prints a system's change log, oldest first. 0 when printed (also when empty); 2 when the
// system has neither live versions nor entries, or when the store cannot be opened or read.
int Log(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(
            args, {QStringLiteral("--since"), QStringLiteral("--item"), QStringLiteral("--format")},
            parsed))
        return CCliCommand::UsageError(LogUsage);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    CChangeHistory::Filter filter;
    // --version narrows the entries; without it, parsed.version is passed on as it stands.
    filter.version = parsed.version;
    filter.since = parsed.options.value(QStringLiteral("--since"));
    filter.item = parsed.options.value(QStringLiteral("--item"));
    // A --since value must pass CChangeHistory::IsDate; an empty one applies no date filter.
    if (!HazardLogOutput::IsFormat(format) ||
        (!filter.since.isEmpty() && !CChangeHistory::IsDate(filter.since)))
        return CCliCommand::UsageError(LogUsage);

    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state, false))
        return CCliCommand::StoreFailed;
    CModelDatabase& store = *state.m_pModelStore;
    const CReadFailureWatch watch(store);
    QList<CChangeHistory::Entry> entries;
    CSystemList versions;
    if (!CChangeHistory::Read(store, parsed.name, filter, entries) ||
        !store.GetSystemByName(versions, parsed.name, 0))
    {
        if (watch.Failed())
            watch.ShowDamaged(QStringLiteral("quillon log was stopped"));
        return CCliCommand::StoreFailed;
    }
    // Empty results can come from a filter that matches nothing. The entries are read again
    // without a filter: the system counts as missing only when it has no entries at all. For
    // example, a --since date after the last change prints an empty log and returns 0.
    if (entries.isEmpty() && versions.isEmpty())
    {
        CChangeHistory::Filter all;
        QList<CChangeHistory::Entry> any;
        if (!CChangeHistory::Read(store, parsed.name, all, any))
            return CCliCommand::StoreFailed;
        if (any.isEmpty())
        {
            CPrompter::Message(QStringLiteral("There is no system \"%1\".").arg(parsed.name),
                               CPrompter::Icon::Error);
            return CCliCommand::StoreFailed;
        }
    }
    // Empty entries still print, as nothing in text, a header-only CSV, or an empty changes array
    // in JSON.
    HazardLogOutput::Write(format == QLatin1String("json")  ? Json(entries)
                           : format == QLatin1String("csv") ? Csv(entries)
                                                            : Text(entries));
    return 0;
}
} // namespace

extern const CCliCommand g_LogCommand;
const CCliCommand g_LogCommand{"log", LogUsage, &Log};
