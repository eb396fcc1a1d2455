#include "cli/ResultPrinter.h"

#include "model_edit/ApplicationState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace
{
const QStringList ResultColumns = {"System Name", "Version", "Hazard Number", "Hazard Name(Hj)",
                                   "Total Collective Risk"};
const QStringList AccidentRateColumns = {"Version",
                                         "Hazard Number",
                                         "Hazard Name(Hj)",
                                         "Initial Hazard Rate(HRj)",
                                         "Accident(Ajk)",
                                         "Accident Probability(Cjk)",
                                         "Accident Rate(ARjk)"};
const QStringList CollectiveRiskColumns = {"Version",
                                           "Hazard Number",
                                           "Hazard Name(Hj)",
                                           "Initial Hazard Rate(HRj)",
                                           "Adjusted Cost Per Mile",
                                           "Collective risk(CRjk)"};

// A field of the tab-separated text: tab, line breaks and backslash written as \t, \n, \r and
// \\, other control characters as \xHH, so that every row stays one line of its columns.
bool NeedsEscape(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'\\';
}

void AppendField(QString& out, const QString& value)
{
    // Most fields hold nothing to escape: they go in whole.
    if (std::none_of(value.begin(), value.end(), NeedsEscape))
    {
        out += value;
        return;
    }
    for (const QChar c : value)
    {
        switch (c.unicode())
        {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (NeedsEscape(c))
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
}

// The column headings are not escaped: they are the program's own.
QString Line(const QStringList& cells)
{
    return cells.join(u'\t') + u'\n';
}

QJsonArray JsonRows(const QStringList& columns, const QList<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
    {
        QJsonObject object;
        for (qsizetype i = 0; i < columns.size(); ++i)
            object.insert(columns[i], row.value(i));
        array.append(object);
    }
    return array;
}
} // namespace

void CResultPrinter::ClearResults()
{
    m_Results = {};
    m_AccidentRates = {};
    m_CollectiveRisks = {};
}

void CResultPrinter::Add(Section& section, std::initializer_list<QString> cells)
{
    if (m_Format == Format::Json)
    {
        section.rows.append(QStringList(cells));
        return;
    }
    bool first = true;
    for (const QString& cell : cells)
    {
        if (!first)
            section.lines += u'\t';
        AppendField(section.lines, cell);
        first = false;
    }
    section.lines += u'\n';
}

void CResultPrinter::AddResultRow(const ResultRow& row)
{
    Add(m_Results, {m_State.m_OpenSystemName, row.VersionText, row.HazardNumber, row.HazardLabel,
                    row.TotalRiskText});
}

void CResultPrinter::AddAccidentRateRow(const ResultRow& row)
{
    Add(m_AccidentRates, {row.VersionText, row.HazardNumber, row.HazardLabel, row.RateText,
                          row.AccidentLabel, row.ProbabilityText, row.AccidentRateText});
}

void CResultPrinter::AddCollectiveRiskRow(const ResultRow& row)
{
    Add(m_CollectiveRisks, {row.VersionText, row.HazardNumber, row.HazardLabel, row.RateText,
                            row.CostText, row.RiskText});
}

QStringList CResultPrinter::Parts() const
{
    if (m_Format == Format::Json)
        return {Json()};
    const auto heading = [](const QString& title, const QStringList& columns)
    { return u'[' + title + QStringLiteral("]\n") + Line(columns); };
    return {heading(QStringLiteral("Result"), ResultColumns),
            m_Results.lines,
            heading(QStringLiteral("Accident Rates"), AccidentRateColumns),
            m_AccidentRates.lines,
            heading(QStringLiteral("Collective Risks"), CollectiveRiskColumns),
            m_CollectiveRisks.lines};
}

QString CResultPrinter::Json() const
{
    QJsonObject root;
    root.insert(QStringLiteral("Result"), JsonRows(ResultColumns, m_Results.rows));
    root.insert(QStringLiteral("Accident Rates"),
                JsonRows(AccidentRateColumns, m_AccidentRates.rows));
    root.insert(QStringLiteral("Collective Risks"),
                JsonRows(CollectiveRiskColumns, m_CollectiveRisks.rows));
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}
