/*
 * Imports a model file into the store as a new system version. Parse turns the arguments into an
 * ImportArgs and checks that the files and options fit the chosen format. Import then opens the
 * databases and calls ImportMef or the JSON Import. It maps the returned status to messages and an
 * exit code. A CReadFailureWatch on the store lets a database error be reported as a damaged store
 * when reads failed.
 */
#include "cli/CliCommand.h"

#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_exchange/ModelExchange.h"
#include "model_store/ReadFailureWatch.h"

#include <cmath>

namespace
{
const char* const ImportUsage = "import FILE.json | import FILE.xml [FILE.xml...] --format mef "
                                "[--name NAME] [--mission-time HOURS]";

// format defaults to json; name and missionTime are passed on only for mef, and missionTime
// defaults to 8760 hours.
struct ImportArgs
{
    QStringList files;
    QString format = QStringLiteral("json");
    QString name;
    double missionTime = 8760.0;
};

// Any argument that does not start with "--" is a file, and each option takes the next argument as
// its value. An unknown option, or an option at the end with no value, fails. json needs exactly
// one file and neither --name nor --mission-time; mef needs at least one file and, if --name is
// given, a name that is not blank.
bool Parse(const QStringList& args, ImportArgs& out)
{
    bool named = false;
    bool timed = false;
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1String("--")))
        {
            out.files.append(arg);
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString& value = args[++i];
        if (arg == QLatin1String("--format"))
            out.format = value;
        else if (arg == QLatin1String("--name"))
        {
            out.name = value;
            named = true;
        }
        else if (arg == QLatin1String("--mission-time"))
        {
            bool ok = false;
            out.missionTime = value.toDouble(&ok);
            // !(t >= 0.0) also rejects NaN, and isfinite rejects infinity, so "-1", "nan" and
            // "inf" all fail while "0" passes.
            if (!ok || !(out.missionTime >= 0.0) || !std::isfinite(out.missionTime))
                return false;
            timed = true;
        }
        else
            return false;
    }
    if (out.format == QLatin1String("json"))
        return out.files.size() == 1 && !named && !timed;
    // Any format other than json or mef ends here and fails.
    return out.format == QLatin1String("mef") && !out.files.isEmpty() &&
           (!named || !out.name.trimmed().isEmpty());
}

// Reads a JSON exchange file, or one Open-PSA MEF model from its files, and writes it as a new
// system version. Each fault of a refused file is one message line naming its place. 0 when
// imported, 1 when the file is refused (and nothing written), 2 when a database cannot be
// opened or fails (the transaction rolled back).
int Import(const QStringList& args)
{
    ImportArgs parsed;
    if (!Parse(args, parsed))
    {
        CCliCommand::UsageError(ImportUsage);
        return 1; // 2 means a database error here
    }
    CApplicationState state;
    if (!CCliCommand::OpenDatabases(state))
        return 2;
    const CReadFailureWatch watch(*state.m_pModelStore);
    const CModelExchange::ImportResult result =
        parsed.format == QLatin1String("mef")
            ? CModelExchange::ImportMef(*state.m_pModelStore, parsed.files, parsed.name,
                                        parsed.missionTime)
            : CModelExchange::Import(*state.m_pModelStore, parsed.files.front());
    // The files joined for messages, such as "a.xml, b.xml".
    const QString what = parsed.files.join(QStringLiteral(", "));
    switch (result.status)
    {
    case CModelExchange::ImportStatus::Imported:
        CCliCommand::Print(QStringLiteral("Imported \"%1\" as version %2")
                               .arg(result.name, QString::number(result.version)));
        return 0;
    case CModelExchange::ImportStatus::Refused:
        // Each fault is one warning line, shown before the summary that nothing was written.
        for (const QString& fault : result.faults)
            CPrompter::Message(fault, CPrompter::Icon::Warning);
        CPrompter::Message(QStringLiteral("%1 was not imported; nothing was written.").arg(what),
                           CPrompter::Icon::Warning);
        return 1;
    case CModelExchange::ImportStatus::DatabaseError:
        // A failed read marks the store as damaged; the general refusal message follows either
        // way.
        if (watch.Failed())
            watch.ShowDamaged(QStringLiteral("quillon import was stopped"));
        CPrompter::Message(QStringLiteral("%1 was not imported: the database refused it; "
                                          "nothing was written.")
                               .arg(what),
                           CPrompter::Icon::Error);
        return 2;
    }
    // This is reached only for a status outside the named cases, which is treated as a database
    // error.
    return 2;
}
} // namespace

extern const CCliCommand g_ImportCommand;
const CCliCommand g_ImportCommand{"import", ImportUsage, &Import};
