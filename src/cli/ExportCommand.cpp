#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/ReadFailureWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
const char* const ExportUsage = "export NAME [--version N] [--format json|mef] [--output FILE]";

int Usage()
{
    return CCliCommand::UsageError(ExportUsage);
}

// Writes a live system version (the highest without --version) as a JSON exchange file or as
// its event trees in the Open-PSA Model Exchange Format, to FILE or stdout. 0 when written, 2
// when there is no such live system version or a database cannot be opened or read in full, 1
// when the version cannot be carried or the file cannot be written.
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
    if (const int status = OpenSystemForReading(state, QStringLiteral("export"), parsed))
        return status;
    // The reader names a damaged store itself; only the status tells it from a file that fails.
    const CReadFailureWatch watch(*state.m_pModelStore);
    const auto failed = [&watch] { return watch.Failed() ? CCliCommand::StoreFailed : 1; };

    const QString output = parsed.options.value(QStringLiteral("--output"));
    if (!output.isEmpty())
        return CModelExchange::Export(*state.m_pModelStore, state.m_Session.OpenSystemId(), chosen,
                                      output)
                   ? 0
                   : failed();
    QByteArray bytes;
    QString error;
    if (!CModelExchange::ExportBytes(*state.m_pModelStore, state.m_Session.OpenSystemId(), chosen,
                                     bytes, error))
    {
        CPrompter::Message(error, CPrompter::Icon::Error);
        return failed();
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    CPrompter::Message(QStringLiteral("Unable to write the export to standard output: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))),
                       CPrompter::Icon::Error);
    return 1;
}
} // namespace

extern const CCliCommand g_ExportCommand;
const CCliCommand g_ExportCommand{"export", ExportUsage, &Export};
