#include "cli/CliCommand.h"
#include "cli/HazardLogOutput.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/ChangeHistory.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
const char* const LogUsage =
    "log NAME [--version N] [--since DATE] [--item LABEL] [--format text|json|csv]";

QJsonValue OrNull(const QString& text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

QByteArray Text(const QList<CChangeHistory::Entry>& entries)
{
    QByteArray out;
    for (const CChangeHistory::Entry& e : entries)
    {
        QString line = e.at + QStringLiteral("  ") + e.user + QStringLiteral("  version ") +
                       QString::number(e.version) + QStringLiteral("  ") + e.path +
                       QStringLiteral("  ") + e.field;
        if (!e.oldValue.isNull() || !e.newValue.isNull())
            line += QStringLiteral(": ") + e.oldValue + QStringLiteral(" -> ") + e.newValue;
        if (!e.reason.isNull())
            line += QStringLiteral("  (") + e.reason + u')';
        out += line.toUtf8() + '\n';
    }
    return out;
}

QByteArray Json(const QList<CChangeHistory::Entry>& entries)
{
    QJsonArray changes;
    for (const CChangeHistory::Entry& e : entries)
        changes.append(QJsonObject{{QStringLiteral("at"), e.at},
                                   {QStringLiteral("user"), e.user},
                                   {QStringLiteral("version"), e.version},
                                   {QStringLiteral("item"), e.item},
                                   {QStringLiteral("path"), e.path},
                                   {QStringLiteral("field"), e.field},
                                   {QStringLiteral("old"), OrNull(e.oldValue)},
                                   {QStringLiteral("new"), OrNull(e.newValue)},
                                   {QStringLiteral("reason"), OrNull(e.reason)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("changes"), changes}})
        .toJson(QJsonDocument::Indented);
}

QByteArray Csv(const QList<CChangeHistory::Entry>& entries)
{
    QByteArray out = HazardLogOutput::CsvLine(
        {QStringLiteral("at"), QStringLiteral("user"), QStringLiteral("version"),
         QStringLiteral("item"), QStringLiteral("path"), QStringLiteral("field"),
         QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("reason")});
    for (const CChangeHistory::Entry& e : entries)
        out += HazardLogOutput::CsvLine({e.at, e.user, QString::number(e.version), e.item, e.path,
                                         e.field, e.oldValue, e.newValue, e.reason});
    return out;
}

// Prints a system's change log, oldest first. 0 when printed (also when empty); 2 when the
// system has neither live versions nor entries, or when the store cannot be opened or read.
int Log(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args,
                         {QStringLiteral("--since"), QStringLiteral("--item"),
                          QStringLiteral("--format")},
                         parsed))
        return CCliCommand::UsageError(LogUsage);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    CChangeHistory::Filter filter;
    filter.version = parsed.version;
    filter.since = parsed.options.value(QStringLiteral("--since"));
    filter.item = parsed.options.value(QStringLiteral("--item"));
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
    HazardLogOutput::Write(format == QLatin1String("json")  ? Json(entries)
                           : format == QLatin1String("csv") ? Csv(entries)
                                                            : Text(entries));
    return 0;
}
} // namespace

extern const CCliCommand g_LogCommand;
const CCliCommand g_LogCommand{"log", LogUsage, &Log};
