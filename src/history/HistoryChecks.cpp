/*
 * Validates the texts of the library entry forms and turns accepted loss boxes into numbers. Each
 * check shows at most one prompt through CPrompter and returns false after it. The file also
 * derives the mean weighted loss of an accident type's recorded accidents, and the decimal text
 * used to store and show a library probability.
 */
#include "history/HistoryChecks.h"

#include "common/NumberText.h"
#include "common/Prompter.h"

#include <cmath>
#include <limits>

namespace
{
using Icon = CPrompter::Icon;

// Shows the message and returns false, so every check can end with return Fail(...).
bool Fail(const QString& text, Icon icon)
{
    CPrompter::Message(text, icon);
    return false;
}

// A '+' is allowed only as the very first character: "+0.5" passes, while "0.5+" and "1+2" are
// caught.
bool PlusInside(const QString& text)
{
    return text.contains(u'+') && !text.startsWith(u'+');
}
} // namespace

bool CheckEventHistoryInput(const QString& name, const QString& probability)
{
    const QString q = QStringLiteral("\"Yes Probability\"");
    if (name.trimmed().isEmpty())
        return Fail(QStringLiteral("The \"Event Name\" field cannot be blank"), Icon::Information);
    // Only the first failing rule is reported, so the order matters. The probability is not
    // trimmed, so a lone space is not caught as blank.
    if (probability.isEmpty())
        return Fail("The " + q + " field cannot be blank", Icon::Information);
    if (PlusInside(probability))
        return Fail("Please enter a proper value for the " + q + " field", Icon::Warning);
    if (probability.contains(u'-'))
        return Fail("The " + q + " field cannote take negative values", Icon::Information);
    if (probability.count(u'.') > 1)
        return Fail("Please enter a proper value for the " + q + " field", Icon::Warning);
    if (ReadDecimalPrefix(probability) > 1.0)
        return Fail("The " + q + " field cannot take a value greater than 1.", Icon::Information);
    return true;
}

bool CheckAccidentMasterName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return Fail(QStringLiteral("Please enter a value for the \"Accident Name\" field"),
                    Icon::Information);
    return true;
}

bool CheckLossBox(const QString& text, const CLossBox& box)
{
    if (PlusInside(text))
        return Fail(box.plusMessage, Icon::Warning);
    if (text.count(u'.') > 1)
        return Fail(box.pointMessage, Icon::Warning);
    if (text.contains(u'-'))
        return Fail(box.minusMessage, Icon::Information);
    return true;
}

namespace
{
bool TooLarge(const CLossBox& box, const QString& limit)
{
    return Fail(QStringLiteral("The \"%1\" field cannot take values greater than %2")
                    .arg(box.label.simplified(), limit),
                Icon::Information);
}
} // namespace

bool ReadLossCount(const QString& text, const CLossBox& box, int& value)
{
    const qint64 read = ReadIntegerPrefix(text);
    if (read > std::numeric_limits<int>::max())
        return TooLarge(box, QString::number(std::numeric_limits<int>::max()));
    // A negative read is clamped to 0. Anything above 2147483647 has already been refused with
    // that limit shown in the message.
    value = int(qMax<qint64>(read, 0));
    return true;
}

bool ReadLossFactor(const QString& text, const CLossBox& box, float& value)
{
    const double read = ReadDecimalPrefix(text);
    if (read > double(std::numeric_limits<float>::max()))
        return TooLarge(box, QStringLiteral("3.4e+38"));
    value = float(read);
    return true;
}

quint64 MeanRecordedLoss(const CAccidentHistoryDetailsInfoList& accidents)
{
    quint64 sum = 0;
    quint64 count = 0;
    for (const CAccidentHistoryDetailsInfo& a : accidents)
    {
        const double loss = double(a.Fatality_1) * double(a.Weight_1) +
                            double(a.Fatality_2) * double(a.Weight_2) +
                            double(a.Fatality_3) * double(a.Weight_3) +
                            double(a.Other_Fatality) * double(a.OtherFatalityWeight);
        // Negative or non-finite figures from another tool count as no loss; each loss is held
        // below its share of the 64-bit range, so the sum can never wrap.
        if (std::isfinite(loss) && loss > 0)
            sum += quint64(
                std::trunc(qMin(loss, 1.8e19 / double(qMax<qsizetype>(1, accidents.size())))));
        // Every accident is counted, even one with no or invalid loss. For example, losses of 10.7
        // and -3 give sum 10, count 2 and mean 5.
        ++count;
    }
    return count ? sum / count : 0;
}

QString LibraryProbabilityText(float probability)
{
    // Plain decimals, no exponent: the text goes back into a box that takes no "e" or "-".
    QString text;
    // Tries 6, 7 and so on up to 60 decimals, stopping at the first text whose float reading
    // equals the probability. If none matches, the 60-decimal text is returned.
    for (int decimals = 6; decimals <= 60; ++decimals)
    {
        text = FormatFixed(double(probability), decimals);
        if (float(ReadDecimalPrefix(text)) == probability)
            break;
    }
    return text;
}
