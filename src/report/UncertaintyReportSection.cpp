#include "report/UncertaintyReportSection.h"

#include "common/NumberText.h"
#include "common/Prompter.h"
#include "report/ListTable.h"
#include "report/ReportDocument.h"
#include "report/UncertaintyPictures.h"
#include "risk_analysis/UncertaintyCharts.h"
#include "risk_analysis/UncertaintyTable.h"

namespace
{
using Align = CDocParagraph::Alignment;

// Takes what reading the version again would say: the run before it has named every stored
// number it could not take, and the report's read failure watch catches a failed read.
class CQuietPrompter : public CPrompter
{
public:
    void ShowMessage(const QString&, Icon, const QString&) override {}
    bool AskQuestion(const QString&, const QString&) override { return false; }
    void ShowStatus(const QString&) override {}
};

// A chart with its caption below it, on one page.
void WriteChart(CReportDocument& doc, const QImage& chart, const QString& caption)
{
    doc.SetAlignment(Align::Center);
    doc.SetKeepWithNext(true);
    doc.InsertPicture(chart);
    doc.TypeParagraphs(1);
    doc.SetKeepWithNext(false);
    doc.SetFont(QStringLiteral("Arial"), 9);
    doc.TypeText(caption);
    doc.SetFont(QStringLiteral("Arial"), 10);
    doc.TypeParagraphs(2);
    doc.SetAlignment(Align::Left);
}

} // namespace

bool CUncertaintyReportSection::Write(CReportDocument& doc, CModelDatabase& store, int sysId)
{
    CUncertaintyModel model;
    {
        CQuietPrompter quiet;
        const CScopedPrompter scope(&quiet);
        if (!model.Load(store, sysId))
            return false;
    }
    if (model.Uncertain().empty())
        return true;
    CUncertaintyAnalysis::Options options;
    options.seed = Seed;
    CUncertaintyAnalysis::Result result;
    const bool sampled = CUncertaintyAnalysis::Run(model, options, result);

    doc.GoToEnd();
    doc.InsertBreak(1);
    doc.TypeHeading(Heading, 15);
    if (!sampled)
    {
        // A sample beyond the largest number gives no figure worth printing: the section says
        // why instead.
        doc.TypeText(CUncertaintyAnalysis::OverflowMessage(model, result.overflow));
        doc.TypeParagraphs(1);
        return true;
    }
    const CUncertaintyCharts charts = CUncertaintyCharts::From(model, result);
    doc.TypeText(QStringLiteral("%1 samples (seed %2) of the %3 inputs that carry a distribution; "
                                "every other input at its value.")
                     .arg(options.samples)
                     .arg(Seed)
                     .arg(model.Uncertain().size()));
    doc.TypeParagraphs(1);
    doc.SetBold(true);
    doc.TypeText(QStringLiteral("Probability that the grand total collective risk exceeds the "
                                "ASPL (%1): %2")
                     .arg(FormatScientific(model.Aspl()),
                          CUncertaintyTable::Share(result.total.pExceedsAspl)));
    doc.SetBold(false);
    doc.TypeParagraphs(2);
    // Name takes what the eight narrow columns leave of the page.
    CListTable::Write(doc, CUncertaintyTable::Headings(), CUncertaintyTable::Rows(model, result),
                      {36, 92, 50, 50, 50, 50, 50, 50, 52}, true);
    doc.TypeParagraphs(2);
    WriteChart(doc, CUncertaintyPictures::Histogram(charts),
               QStringLiteral("Figure 1: the grand total collective risk of the %1 samples; the "
                              "red line is the ASPL, the dashed line the run's total.")
                   .arg(options.samples));
    WriteChart(doc, CUncertaintyPictures::Tornado(charts),
               QStringLiteral("Figure 2: each bar spans the grand total with one input at its 5th "
                              "and at its 95th percentile, every other input at its value."));
    return true;
}
