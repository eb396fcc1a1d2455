#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_exchange/ModelExchange.h"

#include <cstdio>

namespace
{
const char* const ExportUsage = "export NAME [--version N] [--format json|mef] [--output FILE]";

int Usage()
{
    return CCliCommand::UsageError(ExportUsage);
}

// Writes a live system version (the highest without --version) as a JSON exchange file or as
// its event trees in the Open-PSA Model Exchange Format, to FILE or stdout. 0 when written, 2
// when there is no such live system version, 1 when a database cannot be opened or the file
// cannot be written.
int Export(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {QStringLiteral("--format"), QStringLiteral("--output")}, parsed))
        return Usage();
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("json"));
    if (format != QLatin1String("json") && format != QLatin1String("mef"))
        return Usage();
    const CModelExchange::Format chosen =
        format == QLatin1String("mef") ? CModelExchange::Format::Mef : CModelExchange::Format::Json;

    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return 1;
    if (const int status = OpenSystemVersion(state, parsed.name, parsed.version))
        return status;

    const QString output = parsed.options.value(QStringLiteral("--output"));
    if (!output.isEmpty())
        return CModelExchange::Export(*state.m_pModelStore, state.m_OpenSystemId, chosen, output)
                   ? 0
                   : 1;
    QByteArray bytes;
    QString error;
    if (!CModelExchange::ExportBytes(*state.m_pModelStore, state.m_OpenSystemId, chosen, bytes,
                                     error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return 1;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
} // namespace

extern const CCliCommand g_ExportCommand;
const CCliCommand g_ExportCommand{"export", ExportUsage, &Export};
