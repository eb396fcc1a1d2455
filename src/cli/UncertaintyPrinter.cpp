/*
 * Turns an uncertainty run and a list of importance measures into the command line's output. The
 * text forms are sections, each headed by a bracketed name, and Line builds every row so that
 * names holding tabs or line breaks stay on one row. The JSON forms build one object and write it
 * indented. Rows are found by index: a tornado bar's or an event's input indexes the model's
 * inputs, and that input's hazard indexes the model's hazards. Every output passes through
 * Finished, which removes its last line break.
 */
#include "cli/UncertaintyPrinter.h"

#include "common/NumberText.h"
#include "risk_analysis/UncertaintyTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// One line of tab-separated cells; names are the model's and may hold tabs or line breaks.
QString Line(QStringList cells)
{
    // The backslash is escaped first; if it were doubled after the others, the backslash written
    // for a tab would be doubled too, and a tab would print as two backslashes and a t, the same
    // as a real backslash followed by t.
    for (QString& cell : cells)
    {
        cell.replace(u'\\', QLatin1String("\\\\"));
        cell.replace(u'\t', QLatin1String("\\t"));
        cell.replace(u'\n', QLatin1String("\\n"));
        cell.replace(u'\r', QLatin1String("\\r"));
    }
    // Every line ends with its own line break, so the sections are built by plain concatenation.
    return cells.join(u'\t') + u'\n';
}

// The keys follow the same order as StatsColumns, and each figure stays a JSON number.
QJsonObject StatsJson(const UncertaintyStats& s)
{
    return {{QStringLiteral("point"), s.point},
            {QStringLiteral("mean"), s.mean},
            {QStringLiteral("sem"), s.sem},
            {QStringLiteral("p05"), s.p05},
            {QStringLiteral("p50"), s.p50},
            {QStringLiteral("p95"), s.p95},
            {QStringLiteral("pExceedsAspl"), s.pExceedsAspl}};
}

// An absent measure is JSON null here and a dash in OptionalText, so a missing value never prints
// as 0.
QJsonValue Optional(const std::optional<double>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString OptionalText(const std::optional<double>& value)
{
    return value ? FormatScientific(*value) : QStringLiteral("-");
}

QString HazardLabel(const CUncertaintyModel::Hazard& hazard)
{
    return hazard.label + QStringLiteral(" = ") + hazard.name;
}

// What a tornado bar's input is: "H1 = name" for a hazard's own numbers, "A12 = name" for an
// accident's, the event's name for an event's Yes probability.
QString ItemText(const CUncertaintyModel::Input& input)
{
    if (input.field == CUncertainty::Field::YesProbability)
        return input.itemName;
    return input.itemLabel + QStringLiteral(" = ") + input.itemName;
}

// A whole output without its last line break, which the printing adds.
QString Finished(QString text)
{
    // Only one trailing line break is removed, and each caller's text ends with exactly one.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QString Json(const QJsonObject& root)
{
    // The indented JSON document ends with a line break, which Finished takes off as it does for
    // the text forms.
    return Finished(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
}

const QStringList StatsColumns = {
    "Point",           "Mean",           "Standard Error", "5th Percentile", "50th Percentile",
    "95th Percentile", "P(Exceeds ASPL)"};
} // namespace

// Prints the settings section, then the TCR table with an unnumbered Total row ahead of the
// hazards numbered from 1, then one tornado row for each bar, in the result's order.
QString CUncertaintyPrinter::UncertaintyText(const CUncertaintyModel& model,
                                             const Settings& settings,
                                             const CUncertaintyAnalysis::Result& result)
{
    QString text = QStringLiteral("[Uncertainty]\n");
    text += Line({QStringLiteral("Samples"), QString::number(settings.samples)});
    text += Line({QStringLiteral("Seed"), QString::number(settings.seed)});
    text += Line({QStringLiteral("Sampling"), settings.latinHypercube
                                                  ? QStringLiteral("Latin hypercube")
                                                  : QStringLiteral("Simple random")});
    text += Line({QStringLiteral("ASPL"), FormatScientific(model.Aspl())});
    text += QStringLiteral("[Total Collective Risk]\n") +
            Line(QStringList{QStringLiteral("Hazard Number"), QStringLiteral("Hazard Name(Hj)")} +
                 StatsColumns);
    // The Total row leaves the Hazard Number cell empty so that its figures stay under the same
    // columns as the hazard rows.
    text += Line(QStringList{QString(), QStringLiteral("Total")} + CUncertaintyTable::Figures(result.total));
    // Result hazards and model hazards share an index, so the model needs at least as many hazards
    // as the result has; h = 0 prints as hazard 1.
    for (size_t h = 0; h < result.hazards.size(); ++h)
        text += Line(QStringList{QString::number(h + 1), HazardLabel(model.Hazards()[h])} +
                     CUncertaintyTable::Figures(result.hazards[h]));
    text += QStringLiteral("[Tornado]\n") +
            Line({QStringLiteral("Hazard"), QStringLiteral("Item"), QStringLiteral("Input"),
                  QStringLiteral("Total at 5th Percentile"),
                  QStringLiteral("Total at 95th Percentile"), QStringLiteral("Swing")});
    for (const CUncertaintyAnalysis::TornadoBar& bar : result.tornado)
    {
        // Each bar names its input by index into the model's inputs, and that input names its
        // hazard, whose label fills the first cell.
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(bar.input)];
        text += Line({model.Hazards()[size_t(input.hazard)].label, ItemText(input),
                      CUncertainty::FieldName(input.field), FormatScientific(bar.low),
                      FormatScientific(bar.high), FormatScientific(bar.Swing())});
    }
    return Finished(text);
}

QString CUncertaintyPrinter::UncertaintyJson(const CUncertaintyModel& model,
                                             const Settings& settings,
                                             const CUncertaintyAnalysis::Result& result)
{
    QJsonArray hazards;
    for (size_t h = 0; h < result.hazards.size(); ++h)
    {
        const CUncertaintyModel::Hazard& hazard = model.Hazards()[h];
        hazards.append(QJsonObject{{QStringLiteral("label"), hazard.label},
                                   {QStringLiteral("name"), hazard.name},
                                   {QStringLiteral("tcr"), StatsJson(result.hazards[h])}});
    }
    QJsonArray tornado;
    for (const CUncertaintyAnalysis::TornadoBar& bar : result.tornado)
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(bar.input)];
        tornado.append(
            QJsonObject{{QStringLiteral("hazard"), model.Hazards()[size_t(input.hazard)].label},
                        {QStringLiteral("item"), input.itemLabel},
                        {QStringLiteral("name"), input.itemName},
                        {QStringLiteral("input"), CUncertainty::FieldName(input.field)},
                        {QStringLiteral("low"), bar.low},
                        {QStringLiteral("high"), bar.high},
                        {QStringLiteral("swing"), bar.Swing()}});
    }
    return Json({{QStringLiteral("samples"), settings.samples},
                 {QStringLiteral("seed"), QJsonValue(qint64(settings.seed))},
                 {QStringLiteral("latinHypercube"), settings.latinHypercube},
                 {QStringLiteral("aspl"), model.Aspl()},
                 {QStringLiteral("total"), StatsJson(result.total)},
                 {QStringLiteral("hazards"), hazards},
                 {QStringLiteral("tornado"), tornado}});
}

QString CUncertaintyPrinter::ImportanceText(const CUncertaintyModel& model,
                                            const std::vector<CImportanceMeasures::Event>& events)
{
    // Fussell-Vesely, RAW and RRW may be absent and then print as a dash; Birnbaum is always
    // present and always printed as a number.
    QString text =
        QStringLiteral("[Importance]\n") +
        Line({QStringLiteral("Hazard"), QStringLiteral("Event"), QStringLiteral("Fussell-Vesely"),
              QStringLiteral("RAW"), QStringLiteral("RRW"), QStringLiteral("Birnbaum")});
    for (const CImportanceMeasures::Event& e : events)
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(e.input)];
        text += Line({model.Hazards()[size_t(input.hazard)].label, input.itemName,
                      OptionalText(e.fussellVesely), OptionalText(e.raw), OptionalText(e.rrw),
                      FormatScientific(e.birnbaum)});
    }
    return Finished(text);
}

QString CUncertaintyPrinter::ImportanceJson(const CUncertaintyModel& model,
                                            const std::vector<CImportanceMeasures::Event>& events)
{
    QJsonArray array;
    for (const CImportanceMeasures::Event& e : events)
    {
        const CUncertaintyModel::Input& input = model.Inputs()[size_t(e.input)];
        array.append(
            QJsonObject{{QStringLiteral("hazard"), model.Hazards()[size_t(input.hazard)].label},
                        {QStringLiteral("name"), input.itemName},
                        {QStringLiteral("fussellVesely"), Optional(e.fussellVesely)},
                        {QStringLiteral("raw"), Optional(e.raw)},
                        {QStringLiteral("rrw"), Optional(e.rrw)},
                        {QStringLiteral("birnbaum"), e.birnbaum}});
    }
    // The events sit under a single events key, so the output is a JSON object, as
    // UncertaintyJson's is.
    return Json({{QStringLiteral("events"), array}});
}
