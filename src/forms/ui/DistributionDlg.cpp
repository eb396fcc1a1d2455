/*
 * Lets the user pick a distribution kind for one uncertain number, edit up to three parameters and
 * watch its density plotted live, with the 5th, 50th and 95th percentiles drawn and listed. The
 * constructor builds the kind box, with "None" carrying data -1, plus three caption and edit rows,
 * the percentile labels, a fault label and the chart. Any edit's text change calls UpdatePlot,
 * which parses the texts through m_Entry and rebuilds the chart from scratch. A kind change calls
 * KindChanged, which fills starting parameters around m_Point. accept parses once more and stores
 * m_Result only for "None" or a valid parse.
 */
#include "forms/ui/DistributionDlg.h"

#include "common/NumberText.h"
#include "common/HelpTopics.h"
#include "common/Prompter.h"
#include "common/ui/HelpButton.h"
#include "risk_analysis/UncertaintyCharts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Indexed together with m_Percentiles and the p05, p50, p95 marks in UpdatePlot, so all three must
// keep the same order.
const char* const PercentileNames[3] = {"5th percentile", "50th percentile", "95th percentile"};
const QColor PercentileColors[3] = {QColor(70, 110, 170), QColor(40, 40, 40),
                                    QColor(220, 130, 40)};
} // namespace

CDistributionDlg::CDistributionDlg(CUncertainty::Field field, const QString& caption,
                                   const std::optional<CDistribution>& distribution, double point,
                                   QWidget* parent)
    : QDialog(parent), m_Entry(field), m_Point(point), m_Result(distribution),
      m_Kind(new QComboBox(this)), m_Fault(new QLabel(this)), m_Chart(new QChart),
      m_View(new QChartView(m_Chart, this)), m_Buttons(new QDialogButtonBox(this))
{
    setObjectName(QStringLiteral("distributionDialog"));
    setWindowTitle(QStringLiteral("Uncertainty - ") + caption);

    m_Kind->setObjectName(QStringLiteral("kindBox"));
    // SelectedKind reads any negative item data as no kind.
    m_Kind->addItem(QStringLiteral("None"), -1);
    for (CDistribution::Kind kind : m_Entry.Kinds())
        m_Kind->addItem(CDistributionEntry::KindCaption(kind), int(kind));

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    auto* kindLabel = new QLabel(QStringLiteral("&Distribution"), this);
    kindLabel->setBuddy(m_Kind);
    m_Kind->setAccessibleName(QStringLiteral("Distribution"));
    grid->addWidget(kindLabel, 0, 0);
    grid->addWidget(m_Kind, 0, 1);
    for (int i = 0; i < 3; ++i)
    {
        m_Captions[i] = new QLabel(this);
        m_Edits[i] = new QLineEdit(this);
        m_Edits[i]->setObjectName(QStringLiteral("parameter%1").arg(i + 1));
        m_Captions[i]->setBuddy(m_Edits[i]);
        grid->addWidget(m_Captions[i], i + 1, 0);
        grid->addWidget(m_Edits[i], i + 1, 1);
        // setText from ShowParameters also emits textChanged, so filling the rows can replot
        // several times before ShowParameters' own final UpdatePlot.
        connect(m_Edits[i], &QLineEdit::textChanged, this, [this] { UpdatePlot(); });
    }
    auto* percentiles = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
    {
        m_Percentiles[i] = new QLabel(this);
        m_Percentiles[i]->setObjectName(QStringLiteral("percentile%1").arg(i));
        m_Percentiles[i]->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                  Qt::TextSelectableByKeyboard);
        // Tab focus with selectable text lets keyboard users reach and copy each percentile value.
        m_Percentiles[i]->setFocusPolicy(Qt::TabFocus);
        percentiles->addWidget(m_Percentiles[i], 1);
    }
    m_Fault->setObjectName(QStringLiteral("faultLabel"));
    m_Fault->setWordWrap(true);
    m_Fault->setStyleSheet(QStringLiteral("color: #a00000"));

    m_Chart->legend()->hide();
    m_Chart->setMargins(QMargins(4, 4, 4, 4));
    m_View->setObjectName(QStringLiteral("densityView"));
    m_View->setRenderHint(QPainter::Antialiasing);
    m_View->setMinimumSize(460, 260);
    m_View->setAccessibleName(QStringLiteral("Density of the distribution"));
    m_View->setFocusPolicy(Qt::NoFocus);

    m_Buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_Buttons->addButton(new CHelpButton(HelpTopics::Uncertainty, this),
                         QDialogButtonBox::HelpRole);
    connect(m_Buttons, &QDialogButtonBox::accepted, this, &CDistributionDlg::accept);
    connect(m_Buttons, &QDialogButtonBox::rejected, this, &CDistributionDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_View, 1);
    layout->addLayout(percentiles);
    layout->addWidget(m_Fault);
    layout->addWidget(m_Buttons);

    // findData gives -1 when the stored kind is not among m_Entry.Kinds(). With no distribution,
    // or an index not above 0, the fields come from KindChanged instead of the stored parameters.
    if (distribution)
        m_Kind->setCurrentIndex(m_Kind->findData(int(distribution->GetKind())));
    if (distribution && m_Kind->currentIndex() > 0)
        ShowParameters(*distribution);
    else
        KindChanged();
    // Connected only after the initial selection, so choosing the stored kind does not replace its
    // parameters with starting values.
    connect(m_Kind, &QComboBox::currentIndexChanged, this, &CDistributionDlg::KindChanged);
    m_Kind->setFocus();
}

// Turns the current item's data back into the kind enum; "None" gives nullopt.
std::optional<CDistribution::Kind> CDistributionDlg::SelectedKind() const
{
    const int kind = m_Kind->currentData().toInt();
    if (kind < 0)
        return std::nullopt;
    return CDistribution::Kind(kind);
}

// Always three texts, one per edit; hidden edits were cleared and give empty strings.
QStringList CDistributionDlg::Texts() const
{
    QStringList texts;
    for (QLineEdit* edit : m_Edits)
        texts << edit->text();
    return texts;
}

// A kind change replaces whatever was typed with m_Entry's starting parameters for that kind at
// m_Point.
void CDistributionDlg::KindChanged()
{
    const std::optional<CDistribution::Kind> kind = SelectedKind();
    if (kind)
        ShowParameters(m_Entry.Starting(*kind, m_Point));
    else
        ShowParameters(CDistribution());
}

// Shows one row per caption of the selected kind and hides and clears the rest. For example, with
// two captions, rows 0 and 1 show the distribution's first two parameters and row 2 is hidden and
// empty.
void CDistributionDlg::ShowParameters(const CDistribution& distribution)
{
    const std::optional<CDistribution::Kind> kind = SelectedKind();
    const QStringList captions =
        kind ? CDistributionEntry::ParameterCaptions(*kind) : QStringList();
    for (int i = 0; i < 3; ++i)
    {
        const bool used = i < captions.size();
        m_Captions[i]->setText(used ? captions[i] : QString());
        m_Captions[i]->setVisible(used);
        m_Edits[i]->setVisible(used);
        m_Edits[i]->setText(used ? CDistributionEntry::Text(distribution.Parameter(i)) : QString());
        // QStringList::value gives an empty string past the captions; the '&' mnemonic marker is
        // removed for the accessible name.
        QString plain = captions.value(i);
        m_Edits[i]->setAccessibleName(plain.remove(u'&'));
    }
    UpdatePlot();
}

void CDistributionDlg::UpdatePlot()
{
    // Every call rebuilds the chart. Axes are deleted explicitly because removeAxis hands their
    // ownership back to the caller.
    m_Chart->removeAllSeries();
    for (QAbstractAxis* axis : m_Chart->axes())
    {
        m_Chart->removeAxis(axis);
        delete axis;
    }
    const std::optional<CDistribution::Kind> kind = SelectedKind();
    const CDistributionEntry::Parsed parsed =
        kind ? m_Entry.Parse(*kind, Texts()) : CDistributionEntry::Parsed();
    m_Fault->setText(parsed.fault);
    m_Fault->setVisible(!parsed.fault.isEmpty());
    // With no kind or a failed parse, the percentiles read "-", the view is disabled and no series
    // remain.
    if (!parsed.distribution)
    {
        for (int i = 0; i < 3; ++i)
            m_Percentiles[i]->setText(QLatin1String(PercentileNames[i]) + QStringLiteral(": -"));
        m_View->setEnabled(false);
        return;
    }
    m_View->setEnabled(true);
    const CDistributionEntry::Curve curve = m_Entry.Density(*parsed.distribution);
    // Over more than two decades (a lognormal of a large error factor) the values are drawn on
    // a logarithmic axis, with the density per decade, so the curve is no spike at the left.
    const bool logarithmic = !curve.density.empty() && curve.density.front().x() > 0.0 &&
                             curve.density.back().x() / curve.density.front().x() > 100.0;
    // For example, a curve from 0.01 to 10 has a ratio of 1000, so the axis is logarithmic, and a
    // point (0.5, 2) is plotted at height 0.5 × 2 = 1.
    auto* density = new QLineSeries;
    double top = 0.0;
    for (const QPointF& p : curve.density)
    {
        const QPointF point(p.x(), logarithmic ? p.x() * p.y() : p.y());
        density->append(point);
        // top is the tallest plotted height; the percentile lines run from 0 up to it.
        top = std::max(top, point.y());
    }
    density->setPen(QPen(QColor(40, 40, 40), 2));
    m_Chart->addSeries(density);
    const double marks[3] = {curve.p05, curve.p50, curve.p95};
    for (int i = 0; i < 3; ++i)
    {
        auto* line = new QLineSeries;
        line->append(marks[i], 0.0);
        line->append(marks[i], top);
        // Only the median line is dashed.
        line->setPen(QPen(PercentileColors[i], 2, i == 1 ? Qt::DashLine : Qt::SolidLine));
        m_Chart->addSeries(line);
        m_Percentiles[i]->setText(QLatin1String(PercentileNames[i]) + QStringLiteral(": ") +
                                  FormatScientific(marks[i]));
        m_Percentiles[i]->setStyleSheet(QStringLiteral("color: %1").arg(
            PercentileColors[i].name()));
    }
    QAbstractAxis* x = nullptr;
    auto* y = new QValueAxis;
    y->setLabelsVisible(false);
    if (logarithmic)
    {
        auto* log = new QLogValueAxis;
        log->setBase(10.0);
        log->setLabelFormat(QStringLiteral("%.0e"));
        log->setMinorTickCount(8);
        // The range widens to whole powers of ten: a front of 0.03 and a back of 40 give 10^-2 to
        // 10^2. The logarithmic test already required a non-empty curve, so front and back exist
        // here.
        log->setRange(std::pow(10.0, std::floor(std::log10(curve.density.front().x()))),
                      std::pow(10.0, std::ceil(std::log10(curve.density.back().x()))));
        x = log;
    }
    else
    {
        auto* value = new QValueAxis;
        value->setLabelFormat(QStringLiteral("%.3g"));
        // An empty curve leaves the axis at its default range.
        if (!curve.density.empty())
        {
            const CUncertaintyCharts::RoundAxis round = CUncertaintyCharts::RoundRange(
                curve.density.front().x(), curve.density.back().x());
            value->setRange(round.from, round.to);
            value->setTickCount(round.ticks);
        }
        x = value;
    }
    // Adds 5% headroom above the peak; an all-zero curve gets 0 to 1 so the range is not empty.
    y->setRange(0.0, top > 0 ? top * 1.05 : 1.0);
    m_Chart->addAxis(x, Qt::AlignBottom);
    m_Chart->addAxis(y, Qt::AlignLeft);
    // Both axes are attached to every series, the percentile lines included.
    for (QAbstractSeries* series : m_Chart->series())
    {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

// "None" closes the dialog with no result. A failed parse shows the fault, selects the edit named
// by parsed.parameter (a negative value means the first edit) and keeps the dialog open.
void CDistributionDlg::accept()
{
    const std::optional<CDistribution::Kind> kind = SelectedKind();
    if (!kind)
    {
        m_Result.reset();
        QDialog::accept();
        return;
    }
    const CDistributionEntry::Parsed parsed = m_Entry.Parse(*kind, Texts());
    if (!parsed.distribution)
    {
        CPrompter::Message(parsed.fault, CPrompter::Icon::Warning);
        QLineEdit* edit = m_Edits[std::max(0, parsed.parameter)];
        edit->setFocus();
        edit->selectAll();
        return;
    }
    m_Result = parsed.distribution;
    QDialog::accept();
}
