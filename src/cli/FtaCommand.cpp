/*
 * Runs the fault tree analysis of one system version and prints it. Fta checks the options, opens
 * the version for reading and loads its rows into a CLoadedVersion. It then runs
 * CFaultTreeAnalysis::RunTree on the one tree named by --tree, or on every tree in model order,
 * and keeps one Top per tree. Text or Json then walks that same list and turns event and gate
 * indices back into names through the version's CFaultTreeModel. If any tree is not worked out,
 * the command returns before anything is printed, so the output covers either every chosen tree or
 * none of them.
 */
#include "cli/CliCommand.h"
#include "cli/SystemLookup.h"
#include "common/Prompter.h"
#include "model_edit/ApplicationState.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/JsonOut.h"
#include "model_store/ModelDatabase.h"
#include "model_store/ReadFailureWatch.h"
#include "risk_analysis/FaultTreeAnalysis.h"
#include "risk_analysis/LoadedVersion.h"

#include <cmath>
#include <cstdio>

namespace
{
// Passed to CCliCommand::UsageError whenever an option is unknown, out of range or has an unknown
// format.
const char UsageText[] = "fta NAME [--version N] [--tree T] [--cut-sets K] [--order-limit L] "
                         "[--format text|json]";

// One analysed tree: tree indexes model.Trees, and its TopGate in turn indexes model.Gates when
// the tree is printed.
struct Top
{
    int tree = 0;
    CFaultTreeResult result;
};

// Six digits after the point in scientific form, so 0.00012345 prints as 1.234500e-04; positive or
// negative infinity prints as the word infinite.
QString Sci(double value)
{
    return std::isinf(value) ? QStringLiteral("infinite") : QString::number(value, 'e', 6);
}

// std::isfinite is false for NaN as well as for infinity, so both become null and the JSON stays
// valid.
QByteArray JsonNumber(double value)
{
    // JSON has no infinity: an RRW without end is null.
    return std::isfinite(value) ? CJsonModelWriter::NumberText(value) : QByteArray("null");
}

// Events holds indices into model.BasicEvents; the names are joined in the order the set stores
// them, such as "A, B" for events {0, 1}.
QString CutSetText(const CFaultTreeModel& model, const CCutSet& set)
{
    QStringList names;
    for (const int e : set.Events)
        names << model.BasicEvents[size_t(e)].Name;
    return names.join(QStringLiteral(", "));
}

// A heading with the system and version, then for each tree a blank line, the three probabilities
// and the cut set summary, the listed cut sets if there are any, and an importance table.
QByteArray Text(const CLoadedVersion& version, const QList<Top>& tops)
{
    const CFaultTreeModel& model = version.FaultTrees();
    QStringList lines;
    lines << QStringLiteral("%1, version %2")
                 .arg(version.System().Sys_Name)
                 .arg(version.System().Version);
    for (const Top& top : tops)
    {
        const CFaultTree& tree = model.Trees[size_t(top.tree)];
        const CFaultTreeResult& r = top.result;
        lines << QString()
              << QStringLiteral("Fault tree %1, top %2")
                     .arg(tree.Name, model.Gates[size_t(tree.TopGate)].Name)
              << QStringLiteral("  Probability:              %1").arg(Sci(r.Probability))
              << QStringLiteral("  Rare-event approximation: %1").arg(Sci(r.RareEvent))
              << QStringLiteral("  Min-cut upper bound:      %1").arg(Sci(r.Mcub))
              << QStringLiteral("  Minimal cut sets:         %1, largest order %2")
                     .arg(r.CutSetCount)
                     .arg(r.MaxOrder);
        // With --cut-sets 0 nothing is listed, so this block and its heading are left out, while
        // the count above still gives the full number.
        if (!r.CutSets.empty())
        {
            lines << QStringLiteral("  Most probable cut sets:");
            // ++n runs before the value is used, so numbering starts at 1, and width 4
            // right-aligns it, as in "   1".
            int n = 0;
            for (const CCutSet& set : r.CutSets)
                lines << QStringLiteral("  %1  %2  %3")
                             .arg(++n, 4)
                             .arg(Sci(set.Probability), CutSetText(model, set));
        }
        // A negative field width left-aligns, so event names pad to 20 characters on the right,
        // and the numbers below use the same widths as these headings so the columns line up.
        lines << QStringLiteral("  Importance:")
              << QStringLiteral("  %1  %2  %3  %4  %5  %6")
                     .arg(QStringLiteral("Event"), -20)
                     .arg(QStringLiteral("Probability"), 13)
                     .arg(QStringLiteral("Fussell-Vesely"), 14)
                     .arg(QStringLiteral("Birnbaum"), 13)
                     .arg(QStringLiteral("RAW"), 13)
                     .arg(QStringLiteral("RRW"), 13);
        for (const CEventImportance& i : r.Importance)
            lines << QStringLiteral("  %1  %2  %3  %4  %5  %6")
                         .arg(model.BasicEvents[size_t(i.Event)].Name, -20)
                         .arg(Sci(i.Probability), 13)
                         .arg(Sci(i.FussellVesely), 14)
                         .arg(Sci(i.Birnbaum), 13)
                         .arg(Sci(i.Raw), 13)
                         .arg(Sci(i.Rrw), 13);
    }
    // The joined lines get one more newline so the output ends with a line break, and then they
    // are encoded as UTF-8.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// The same content as Text, as one object. CJsonOut gets a Next before each keyed container and
// before each array element, and every Open is matched by a Close with its bracket.
QByteArray Json(const CLoadedVersion& version, const QList<Top>& tops)
{
    const CFaultTreeModel& model = version.FaultTrees();
    CJsonOut out;
    out.Open('{');
    out.String("system", version.System().Sys_Name);
    out.Integer("version", version.System().Version);
    out.Next("topEvents");
    out.Open('[');
    for (const Top& top : tops)
    {
        const CFaultTree& tree = model.Trees[size_t(top.tree)];
        const CFaultTreeResult& r = top.result;
        out.Next();
        out.Open('{');
        out.String("faultTree", tree.Name);
        out.String("top", model.Gates[size_t(tree.TopGate)].Name);
        out.Number("probability", JsonNumber(r.Probability));
        out.Number("rareEvent", JsonNumber(r.RareEvent));
        out.Number("mcub", JsonNumber(r.Mcub));
        // cutSets is the full count of minimal cut sets, while shownCutSets below holds only the
        // most probable ones, up to the --cut-sets limit.
        out.Integer("cutSets", qint64(r.CutSetCount));
        out.Integer("maxOrder", r.MaxOrder);
        out.Next("shownCutSets");
        out.Open('[');
        for (const CCutSet& set : r.CutSets)
        {
            out.Next();
            out.Open('{');
            out.Next("events");
            out.Open('[');
            for (const int e : set.Events)
                out.String(nullptr, model.BasicEvents[size_t(e)].Name);
            out.Close(']');
            out.Number("probability", JsonNumber(set.Probability));
            out.Close('}');
        }
        out.Close(']');
        out.Next("importance");
        out.Open('[');
        for (const CEventImportance& i : r.Importance)
        {
            out.Next();
            out.Open('{');
            out.String("event", model.BasicEvents[size_t(i.Event)].Name);
            out.Number("probability", JsonNumber(i.Probability));
            out.Number("fussellVesely", JsonNumber(i.FussellVesely));
            out.Number("birnbaum", JsonNumber(i.Birnbaum));
            out.Number("raw", JsonNumber(i.Raw));
            out.Number("rrw", JsonNumber(i.Rrw));
            out.Close('}');
        }
        out.Close(']');
        out.Close('}');
    }
    out.Close(']');
    out.Close('}');
    return out.Finished();
}

// Works out the top of each fault tree of a system version (or of the one named): its exact
// probability, the two approximations, the minimal cut sets' count and largest order, the most
// probable of them and each basic event's importance. Exit status as for run: 0 done, 1 when
// the trees cannot be worked out (unsound, none of that name, too large: the message says
// which), 2 when a store cannot be opened or read or there is no such system version.
int Fta(const QStringList& args)
{
    CSystemArgs parsed;
    if (!ParseSystemArgs(args,
                         {QStringLiteral("--format"), QStringLiteral("--tree"),
                          QStringLiteral("--cut-sets"), QStringLiteral("--order-limit")},
                         parsed))
        return CCliCommand::UsageError(UsageText);
    const QString format = parsed.options.value(QStringLiteral("--format"), QStringLiteral("text"));
    // Both limits default to 20 and keep that value when their flag is absent.
    qint64 cutSets = 20;
    qint64 orderLimit = 20;
    // Returns true when the flag is absent and leaves the default alone; otherwise ReadWholeNumber
    // must accept the text within [low, high]. For example, --cut-sets 0 passes, but --order-limit
    // 0 fails because its low is 1.
    const auto option = [&parsed](const char* name, qint64 low, qint64 high, qint64& value)
    {
        const QString key = QLatin1String(name);
        return !parsed.options.contains(key) ||
               CCliCommand::ReadWholeNumber(key, parsed.options.value(key), low, high, value);
    };
    if ((format != QLatin1String("text") && format != QLatin1String("json")) ||
        !option("--cut-sets", 0, 10'000'000, cutSets) ||
        !option("--order-limit", 1, 100'000, orderLimit))
        return CCliCommand::UsageError(UsageText);

    CApplicationState state;
    if (const int status = OpenSystemForReading(state, QStringLiteral("fta"), parsed, false))
        return status;
    // The watch is built before Load so that read failures during loading are recorded.
    const CReadFailureWatch watch(*state.m_pModelStore);
    CLoadedVersion version;
    const bool loaded = version.Load(*state.m_pModelStore, state.m_Session.OpenSystemId(),
                                     CLoadedVersion::Read::Rows);
    // A load that returns false and a read that failed without the load reporting it both end as
    // StoreFailed.
    if (!loaded || watch.Failed())
    {
        watch.ShowDamaged(QStringLiteral("The fault tree analysis was stopped"));
        return CCliCommand::StoreFailed;
    }
    const CFaultTreeModel& model = version.FaultTrees();
    const QString label = QStringLiteral("%1 version %2")
                              .arg(version.System().Sys_Name)
                              .arg(version.System().Version);
    // A non-empty FaultTreeFault means the trees as stored cannot be analysed; this is exit status
    // 1, not a store failure.
    if (!version.FaultTreeFault().isEmpty())
    {
        CPrompter::Message(QStringLiteral("The fault trees of %1 cannot be worked out: %2.")
                               .arg(label, version.FaultTreeFault()),
                           CPrompter::Icon::Error);
        return 1;
    }
    QList<int> trees;
    if (parsed.options.contains(QStringLiteral("--tree")))
    {
        const QString name = parsed.options.value(QStringLiteral("--tree"));
        // TreeIndex gives a negative index when no tree has that name.
        const int tree = model.TreeIndex(name);
        if (tree < 0)
        {
            CPrompter::Message(QStringLiteral("There is no fault tree %1 in %2.").arg(name, label),
                               CPrompter::Icon::Error);
            return 1;
        }
        trees << tree;
    }
    else
        for (int t = 0; t < int(model.Trees.size()); ++t)
            trees << t;
    // This can be reached only without --tree, when the version has no trees at all.
    if (trees.isEmpty())
    {
        CPrompter::Message(QStringLiteral("%1 has no fault trees.").arg(label),
                           CPrompter::Icon::Error);
        return 1;
    }

    CFaultTreeOptions options;
    options.OrderLimit = int(orderLimit);
    // ListedCutSets only limits how many cut sets are kept for printing; OrderLimit is handed to
    // RunTree as it stands.
    options.ListedCutSets = size_t(cutSets);
    QList<Top> tops;
    for (const int tree : std::as_const(trees))
    {
        // The trees run one after another in the order of the trees list, so the printed order
        // matches model order or the single named tree.
        Top top{tree, CFaultTreeAnalysis::RunTree(model, tree, options)};
        if (!top.result.Done())
        {
            // Too large or unsound: said once, never a partial table passed for the whole.
            CPrompter::Message(QStringLiteral("Fault tree %1 of %2 was not worked out: %3")
                                   .arg(model.Trees[size_t(tree)].Name, label, top.result.Message),
                               CPrompter::Icon::Error);
            return 1;
        }
        tops << std::move(top);
    }
    const QByteArray text =
        format == QLatin1String("json") ? Json(version, tops) : Text(version, tops);
    // All trees have been worked out by this point, so the whole report is written to stdout in
    // one call.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    return 0;
}
} // namespace

// A const object at namespace scope has internal linkage unless it is declared extern, so this
// declaration is what lets other files refer to the command by name.
extern const CCliCommand g_FtaCommand;
const CCliCommand g_FtaCommand{"fta", UsageText, &Fta};
