/*
 * Prints the hazard log of one live system version. HazardLog checks the format, opens the version
 * for reading and reads its hazards through CHazardLog. It then picks a printer: Text or Json
 * here, or HazardLogTable::Csv. HazardLogOutput::Write sends the bytes to stdout. The version
 * number in the JSON header comes from a separate system lookup made after the hazards were read.
 */
#include "cli/CliCommand.h"
#include "cli/HazardLogOutput.h"
#include "cli/SystemLookup.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_edit/HazardLog.h"
#include "model_edit/HazardLogTable.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/JsonOut.h"
#include "model_store/ModelDatabase.h"

#include <algorithm>

namespace
{
// Shown by UsageError when the arguments do not parse or the format is not text, json or csv.
const char* const HazardLogUsage = "hazard-log NAME [--version N] [--format text|json|csv]";

// One line per hazard, followed by one indented line per measure. An empty owner or evidence
// prints as "-".
QByteArray Text(const QList<CHazardLog::Hazard>& hazards)
{
    QByteArray out;
    for (const CHazardLog::Hazard& h : hazards)
    {
        QString line = h.label + QStringLiteral(" = ") + h.name + QStringLiteral("  ") + h.status;
        // The receiving party is named only when the status is exactly Transferred and a party is
        // set.
        if (!h.party.isEmpty() && h.status == QLatin1String("Transferred"))
            line += QStringLiteral(" to ") + h.party;
        line += QStringLiteral("  owner: ") + (h.owner.isEmpty() ? QStringLiteral("-") : h.owner) +
                QStringLiteral("  TCR ") + FormatScientific(h.tcr) + QStringLiteral(" (") +
                HazardLogTable::ShareText(h.share) +
                QStringLiteral(")  measures verified: %1/%2")
                    .arg(HazardLogTable::Verified(h))
                    .arg(h.measures.size());
        // The closing details are appended only when closed holds a value.
        if (h.closed)
            line += QStringLiteral("  closed by %1 at %2 (version %3, TCR %4, %5)")
                        .arg(h.closed->by, h.closed->at)
                        .arg(h.closed->version)
                        .arg(FormatScientific(h.closed->tcr), h.closed->verdict);
        out += line.toUtf8() + '\n';
        for (const CHazardLog::Measure& m : h.measures)
            out += QStringLiteral("    %1. %2  [%3]  owner: %4  evidence: %5\n")
                       .arg(m.number)
                       .arg(m.text, m.status, m.owner.isEmpty() ? QStringLiteral("-") : m.owner,
                            m.evidence.isEmpty() ? QStringLiteral("-") : m.evidence)
                       .toUtf8();
    }
    return out;
}

// tcr and share are written as JSON numbers, and the measures and the closing record are written
// by the shared CJsonModelWriter helper inside each hazard object.
QByteArray Json(const QString& system, int version, const QList<CHazardLog::Hazard>& hazards)
{
    CJsonOut out;
    out.Open('{');
    out.String("system", system);
    out.Integer("version", version);
    out.Next("hazards");
    out.Open('[');
    for (const CHazardLog::Hazard& h : hazards)
    {
        out.Next();
        out.Open('{');
        out.String("label", h.label);
        out.String("name", h.name);
        out.String("status", h.status);
        out.String("owner", h.owner);
        out.Number("tcr", CJsonModelWriter::NumberText(h.tcr));
        out.Number("share", CJsonModelWriter::NumberText(h.share));
        CJsonModelWriter::WriteMeasuresAndClosing(out, h.measures, h.closed);
        out.Close('}');
    }
    out.Close(']');
    out.Close('}');
    return out.Finished();
}

// Prints the hazard log of a live system version. 0 when printed; 2 when there is no such
// live version, or the store or the run failed.
int HazardLog(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args, {QStringLiteral("--format")}, parsed))
        return CCliCommand::UsageError(HazardLogUsage);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    if (!HazardLogOutput::IsFormat(format))
        return CCliCommand::UsageError(HazardLogUsage);
    CApplicationState state;
    if (const int status = OpenSystemForReading(state, QStringLiteral("hazard-log"), parsed, false))
        return status;
    // The log works on the system id that OpenSystemForReading left open in the session.
    CHazardLog log(state, state.m_Session.OpenSystemId());
    QList<CHazardLog::Hazard> hazards;
    if (!log.Read(hazards))
    {
        // The message can be empty; then only the exit status reports the failure.
        if (!log.Message().isEmpty())
            CPrompter::Message(log.Message(), CPrompter::Icon::Error);
        return CCliCommand::StoreFailed;
    }
    CSystemList row;
    state.m_pModelStore->GetSystem(row, state.m_Session.OpenSystemId());
    // The version is read again from the system row for the JSON header; if no row comes back, the
    // header says version 0.
    const int version = row.isEmpty() ? 0 : row.front().Version;
    HazardLogOutput::Write(format == QLatin1String("json")  ? Json(parsed.name, version, hazards)
                           : format == QLatin1String("csv") ? HazardLogTable::Csv(hazards)
                                                            : Text(hazards));
    return 0;
}
} // namespace

extern const CCliCommand g_HazardLogCommand;
const CCliCommand g_HazardLogCommand{"hazard-log", HazardLogUsage, &HazardLog};
