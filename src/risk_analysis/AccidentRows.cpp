/*
 * Builds one ResultRow per counted accident: each row copies the hazard's shared texts and gets
 * its own fields by joining the pieces that Write hands over.
 */
#include "risk_analysis/AccidentRows.h"

#include <type_traits>

namespace
{
QString Joined(CAccidentRows::Pieces pieces)
{
    // Summing the sizes first lets text reserve its space once.
    qsizetype length = 0;
    for (const QAnyStringView piece : pieces)
        length += piece.size();
    QString text;
    text.reserve(length);
    for (const QAnyStringView piece : pieces)
        piece.visit(
            [&text](auto view)
            {
                // UTF-8 views are decoded with fromUtf8; the other views are appended directly.
                if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
                    text += QString::fromUtf8(view.data(), view.size());
                else
                    text.append(view);
            });
    return text;
}

QString& FieldOf(ResultRow& row, CAccidentRows::Field field)
{
    switch (field)
    {
    case CAccidentRows::Field::AccidentLabel:
        return row.AccidentLabel;
    case CAccidentRows::Field::ProbabilityText:
        return row.ProbabilityText;
    case CAccidentRows::Field::CostText:
        return row.CostText;
    case CAccidentRows::Field::RiskText:
        return row.RiskText;
    // AccidentRateText leaves the switch and reaches the return below, so every field yields a
    // reference.
    case CAccidentRows::Field::AccidentRateText:
        break;
    }
    return row.AccidentRateText;
}
} // namespace

QList<ResultRow> CAccidentRows::Rows() const
{
    QList<ResultRow> rows;
    rows.reserve(qsizetype(accidents.size()));
    for (const Accident& accident : accidents)
    {
        ResultRow row;
        row.VersionText = versionText;
        row.HazardNumber = hazardNumber;
        row.HazardLabel = hazardLabel;
        row.RateText = rateText;
        row.LimitText = limitText;
        row.AccidentRate = accident.accidentRate;
        // With hazardNumber "3", k 2 and name "Fire", the label becomes "A32 = Fire".
        Write(accident,
              [&row](Field field, Pieces pieces) { FieldOf(row, field) = Joined(pieces); });
        rows.append(std::move(row));
    }
    return rows;
}
