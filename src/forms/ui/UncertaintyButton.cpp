/*
 * Keeps three states for one uncertainty field: the distribution loaded from the store, the one
 * the form shows now, and the point value at load time. Load sets both distributions alike, Edit
 * and SetDistribution change only the shown one, and AddEdit passes it on only when it differs
 * from the loaded one. FollowPoint may shift an untouched distribution when the number has moved.
 * Each change ends in Show, which rewrites the text, tooltip and accessible description.
 */
#include "forms/ui/UncertaintyButton.h"

#include "common/Prompter.h"
#include "forms/DistributionEntry.h"
#include "forms/ui/DistributionDlg.h"
#include "model_edit/DistributionMove.h"

#include <QHBoxLayout>

CUncertaintyButton::CUncertaintyButton(CUncertainty::Field field, const QString& caption,
                                       std::function<double()> point, QWidget* parent)
    : QPushButton(parent), m_Field(field), m_Caption(caption), m_Point(std::move(point))
{
    setObjectName(CUncertainty::FieldName(field) + QStringLiteral("UncertaintyButton"));
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption + QStringLiteral(" uncertainty"));
    connect(this, &QPushButton::clicked, this, &CUncertaintyButton::Edit);
    // As wide as the longer caption, so a row does not move when a distribution is set.
    setMinimumWidth(fontMetrics().horizontalAdvance(Caption(CDistribution())) + 24);
    Show();
}

void CUncertaintyButton::Load(const std::optional<CDistribution>& distribution)
{
    // The point is sampled at load so FollowPoint can later see whether the number moved; without
    // a point callback there is nothing to compare against.
    m_LoadedPoint = m_Point ? std::optional<double>(m_Point()) : std::nullopt;
    m_Loaded = distribution;
    m_Distribution = distribution;
    Show();
}

void CUncertaintyButton::Load(const CUncertaintyEdits::Distributions& distributions)
{
    const auto found = distributions.constFind(m_Field);
    // A field missing from the map loads as no distribution, which counts as unchanged until one
    // is set.
    Load(found == distributions.constEnd() ? std::nullopt : std::optional<CDistribution>(*found));
}

void CUncertaintyButton::SetDistribution(const std::optional<CDistribution>& distribution)
{
    m_Distribution = distribution;
    Show();
}

void CUncertaintyButton::AddEdit(CUncertaintyEdits& edits) const
{
    if (Changed())
        edits.Set(m_Field, m_Distribution);
}

void CUncertaintyButton::FollowPoint()
{
    // Acts only when a distribution is set and untouched since load, and both the loaded and
    // current points are known; a distribution the analyst edited is never moved.
    if (!m_Distribution || m_Distribution != m_Loaded || !m_LoadedPoint || !m_Point)
        return;
    const double from = *m_LoadedPoint;
    const double to = m_Point();
    // Exact comparison: a number retyped to the same value asks nothing.
    if (from == to)
        return;
    const std::optional<CDistribution> moved =
        MovedDistribution(*m_Distribution, from, to, CUncertainty::IsProbability(m_Field));
    if (!moved)
        return;
    // On No the distribution stays as loaded, so Changed stays false and AddEdit writes nothing
    // for this field.
    if (CPrompter::Ask(QStringLiteral("%1 changed from %2 to %3.\nIts distribution is %4.\n\n"
                                      "Move the distribution with it?\nYes: %5\nNo: it stays "
                                      "as it is.")
                           .arg(m_Caption, CDistributionEntry::Text(from),
                                CDistributionEntry::Text(to), Description(m_Distribution),
                                Description(moved)),
                       QStringLiteral("Uncertainty")))
        SetDistribution(moved);
}

QString CUncertaintyButton::Caption(const std::optional<CDistribution>& distribution)
{
    return distribution ? QStringLiteral("Uncertainty (set)...") : QStringLiteral("Uncertainty...");
}

QString CUncertaintyButton::Description(const std::optional<CDistribution>& distribution)
{
    if (!distribution)
        return QStringLiteral("No distribution: the value is taken as exact.");
    const QStringList names = CDistribution::ParameterNames(distribution->GetKind());
    QStringList parts;
    for (int i = 0; i < names.size(); ++i)
        parts << names[i] + u' ' + CDistributionEntry::Text(distribution->Parameter(i));
    return CDistribution::KindName(distribution->GetKind()) + QStringLiteral(": ") +
           parts.join(QStringLiteral(", "));
}

void CUncertaintyButton::SetShortCaption(const QString& letter)
{
    m_Short = letter;
    // The width is fixed for the longer form, the letter plus "*...", so the button keeps its
    // width when a distribution is set or cleared.
    setFixedWidth(fontMetrics().horizontalAdvance(letter + QStringLiteral("*...")) + 16);
    Show();
}

void CUncertaintyButton::Show()
{
    if (m_Short.isEmpty())
        setText(Caption(m_Distribution));
    else
        setText(m_Short + (m_Distribution ? QStringLiteral("*...") : QStringLiteral("...")));
    setToolTip(Description(m_Distribution));
    setAccessibleDescription(Description(m_Distribution));
}

void CUncertaintyButton::Edit()
{
    // Without a point callback the dialog is given 0.0 as the number.
    CDistributionDlg dialog(m_Field, m_Caption, m_Distribution, m_Point ? m_Point() : 0.0,
                            window());
    if (dialog.exec() == QDialog::Accepted)
        SetDistribution(dialog.Distribution());
}

QWidget* CUncertaintyButton::Beside(QWidget* unit, CUncertaintyButton* button, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // unit may be null, which gives a row with the button alone; the unit takes the stretch so the
    // button keeps its own width.
    if (unit)
    {
        unit->setParent(row);
        layout->addWidget(unit, 1);
    }
    button->setParent(row);
    layout->addWidget(button);
    return row;
}
