#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/DiffWriter.h"
#include "model_edit/VersionDiff.h"

#include <cstdio>
#include <limits>

namespace
{
const char* const DiffUsage =
    "diff NAME [--from V1] [--to V2] [--to-system OTHER] [--format text|json]";

// Status 2 for every failure, as diff has it: 0 and 1 only ever mean equal and different.
constexpr int Failed = 2;

bool ParseVersion(const QMap<QString, QString>& options, const QString& key, int& version)
{
    if (!options.contains(key))
        return true;
    qint64 value = 0;
    if (!CCliCommand::ReadWholeNumber(key, options.value(key), 0, std::numeric_limits<int>::max(),
                                      value))
        return false;
    version = int(value);
    return true;
}

// The top System row of a live version (the highest without a number), or 0 with the
// message shown.
int SystemVersionId(CApplicationState& state, const QString& name, int version)
{
    return LookUpSystemVersion(state, QStringLiteral("diff"), name, version) == 0
               ? state.m_Session.OpenSystemId()
               : 0;
}

// Compares two live versions of one system (--from and --to, each the highest live version
// when left out), or a version of NAME with one of OTHER, and prints what changed and what it
// did to the risk. 0 when they are equal, 1 when they differ, 2 on any error.
int Diff(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args,
                         {QStringLiteral("--from"), QStringLiteral("--to"),
                          QStringLiteral("--to-system"), QStringLiteral("--format")},
                         parsed) ||
        parsed.version >= 0)
        return CCliCommand::UsageError(DiffUsage);
    int from = -1;
    int to = -1;
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (!ParseVersion(parsed.options, QStringLiteral("--from"), from) ||
        !ParseVersion(parsed.options, QStringLiteral("--to"), to) ||
        (format != QLatin1String("text") && format != QLatin1String("json")))
        return CCliCommand::UsageError(DiffUsage);
    const QString other = parsed.options.value(QStringLiteral("--to-system"), parsed.name);

    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return Failed;
    const int fromId = SystemVersionId(state, parsed.name, from);
    const int toId = fromId ? SystemVersionId(state, other, to) : 0;
    if (!fromId || !toId)
        return Failed;

    CVersionDiff diff;
    if (!diff.Compare(state, fromId, toId))
    {
        CPrompter::Message(diff.Error(), CPrompter::Icon::Error);
        return Failed;
    }
    if (format == QLatin1String("json"))
    {
        const QByteArray bytes = CDiffWriter::Json(diff);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    }
    else
    {
        for (const QString& line : CDiffWriter::TextLines(diff))
            CCliCommand::Print(line);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return Failed;
    return diff.Equal() ? 0 : 1;
}
} // namespace

extern const CCliCommand g_DiffCommand;
const CCliCommand g_DiffCommand{"diff", DiffUsage, &Diff};
