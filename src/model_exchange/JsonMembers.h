#pragma once

#include "common/NameText.h"
#include "model_exchange/JsonFaults.h"
#include "model_exchange/JsonValue.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

// What the model file's checker reads its objects with: the name of a JSON value's kind, the
// test for a number too small for a double, and the members of one object taken by key with
// their checks (texts, names, numbers in range, whole numbers), the members left over reported
// as unknown.
inline QString JsonKindName(CJsonValue::Kind kind)
{
    switch (kind)
    {
    case CJsonValue::Kind::Null:
        return QStringLiteral("null");
    case CJsonValue::Kind::Bool:
        return QStringLiteral("true or false");
    case CJsonValue::Kind::Number:
        return QStringLiteral("a number");
    case CJsonValue::Kind::String:
        return QStringLiteral("a text");
    case CJsonValue::Kind::Array:
        return QStringLiteral("a list");
    case CJsonValue::Kind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

// Whether a number text out of range is too small rather than too large: where its first
// significant digit stands, counted in powers of ten.
inline bool JsonIsUnderflow(const QByteArray& text)
{
    qsizetype i = text.startsWith('-') ? 1 : 0;
    long long position = 0; // of the first significant digit, 1 for the units
    bool seenPoint = false;
    bool found = false;
    long long digitsBefore = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i)
    {
        if (text[i] == '.')
        {
            seenPoint = true;
            continue;
        }
        if (!found && text[i] != '0')
        {
            found = true;
            position = seenPoint ? -digitsBefore : 0;
        }
        if (!found && seenPoint)
            ++digitsBefore;
        if (found && !seenPoint)
            ++position;
    }
    long long exponent = 0;
    if (i < text.size())
        exponent = text.mid(i + 1).left(18).toLongLong();
    return !found || position + exponent <= 0;
}

// The members of one object, taken by key; what is left at the end is unknown.
class CJsonMembers
{
public:
    CJsonMembers(const CJsonValue& value, QString place, CJsonFaults& faults)
        : m_Value(value), m_Place(std::move(place)), m_Faults(faults),
          m_Taken(value.members.size(), false)
    {
        QHash<QString, int> seen;
        for (const auto& [key, member] : value.members)
        {
            if (++seen[key] == 2)
            {
                if (key == QLatin1String("yes") || key == QLatin1String("no"))
                    m_Faults.Add(Child(key), QStringLiteral("a node on a branch that already "
                                                            "has one"));
                else
                    m_Faults.Add(m_Place,
                                 QStringLiteral("key \"%1\" appears more than once").arg(key));
            }
        }
    }

    const QString& Place() const { return m_Place; }
    QString Child(const QString& key) const
    {
        return m_Place.isEmpty() ? key : m_Place + u'.' + key;
    }

    // The member of that key, null when there is none.
    const CJsonValue* Take(const char* key)
    {
        const CJsonValue* found = nullptr;
        for (size_t i = 0; i < m_Value.members.size(); ++i)
        {
            if (m_Value.members[i].key == QLatin1String(key))
            {
                m_Taken[i] = true;
                if (!found)
                    found = &m_Value.members[i].value;
            }
        }
        return found;
    }

    void Text(const char* key, QString& out, bool required = false)
    {
        const CJsonValue* value = Take(key);
        if (!value)
        {
            if (required)
                m_Faults.Add(m_Place, QStringLiteral("%1 is missing").arg(QLatin1String(key)));
            return;
        }
        if (value->kind != CJsonValue::Kind::String)
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 must be a text, not %2")
                                      .arg(QLatin1String(key), JsonKindName(value->kind)));
            return;
        }
        if (Storable(key, value->string))
            out = value->string;
    }

    // systemRow: the name of a system, subsystem or function, whose length is bounded too.
    void Name(QString& out, bool systemRow = false)
    {
        const CJsonValue* value = Take("name");
        if (value && value->kind == CJsonValue::Kind::String && !value->string.trimmed().isEmpty())
        {
            if (!Storable("name", value->string))
                return;
            const QString refusal = systemRow ? CNameText::SystemNameRefusal(value->string)
                                              : CNameText::Refusal(value->string);
            if (refusal.isEmpty())
                out = value->string;
            else
                m_Faults.Add(m_Place, refusal);
            return;
        }
        if (value && value->kind != CJsonValue::Kind::String)
            m_Faults.Add(
                m_Place,
                QStringLiteral("name must be a text, not %1").arg(JsonKindName(value->kind)));
        else
            m_Faults.Add(m_Place, QStringLiteral("the name is missing or blank"));
    }

    // The databases' statements end a text at its first NUL character.
    bool Storable(const char* key, const QString& text)
    {
        if (!text.contains(QChar(0)))
            return true;
        m_Faults.Add(m_Place, QStringLiteral("%1 holds a NUL character (\\u0000), which a model "
                                             "cannot store")
                                  .arg(QLatin1String(key)));
        return false;
    }

    // A title left out is the name, as the forms store it.
    void Title(QString& out, const QString& name)
    {
        out = name;
        Text("title", out);
    }

    enum class Range
    {
        NotNegative,
        Probability
    };

    // A number at double precision, or at single precision with single set.
    template <typename T>
    void Number(const char* key, const QString& words, Range range, T& out, bool required = true)
    {
        const CJsonValue* value = Take(key);
        if (!value)
        {
            if (required)
                m_Faults.Add(m_Place, QStringLiteral("%1 is missing").arg(words));
            return;
        }
        if (value->kind != CJsonValue::Kind::Number)
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 must be a number, not %2")
                                      .arg(words, JsonKindName(value->kind)));
            return;
        }
        T number = 0;
        const char* begin = value->number.constData();
        const char* end = begin + value->number.size();
        const auto result = std::from_chars(begin, end, number);
        const QString text = QString::fromLatin1(value->number);
        if (result.ec == std::errc::result_out_of_range && JsonIsUnderflow(value->number))
        {
            number = 0; // underflow to zero reads as zero, as any JSON reader takes it
        }
        else if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number))
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 %2 is not a finite number%3")
                                      .arg(words, text,
                                           sizeof(T) == sizeof(float)
                                               ? QStringLiteral(" in single precision")
                                               : QString()));
            return;
        }
        if (number < 0)
        {
            m_Faults.Add(m_Place, range == Range::Probability
                                      ? QStringLiteral("%1 %2 is below 0").arg(words, text)
                                      : QStringLiteral("%1 %2 is negative").arg(words, text));
            return;
        }
        if (range == Range::Probability && number > 1)
        {
            m_Faults.Add(m_Place, QStringLiteral("%1 %2 is above 1").arg(words, text));
            return;
        }
        out = number;
    }

    // A whole number, or null when nullAllowed (read as -1).
    bool Integer(const char* key, int& out, bool nullAllowed)
    {
        const CJsonValue* value = Take(key);
        if (value && value->kind == CJsonValue::Kind::Null && nullAllowed)
        {
            out = -1;
            return true;
        }
        int number = 0;
        if (value && value->kind == CJsonValue::Kind::Number)
        {
            const char* begin = value->number.constData();
            const char* end = begin + value->number.size();
            const auto result = std::from_chars(begin, end, number);
            if (result.ec == std::errc() && result.ptr == end && number >= 0)
            {
                out = number;
                return true;
            }
        }
        m_Faults.Add(m_Place, QStringLiteral("%1 must be a whole number of 0 or more%2")
                                  .arg(QLatin1String(key),
                                       nullAllowed ? QStringLiteral(" or null") : QString()));
        return false;
    }

    // Reports the members that no one took.
    void Finish()
    {
        for (size_t i = 0; i < m_Value.members.size(); ++i)
        {
            if (!m_Taken[i])
                m_Faults.Add(m_Place,
                             QStringLiteral("unknown key \"%1\"").arg(m_Value.members[i].key));
        }
    }

private:
    const CJsonValue& m_Value;
    QString m_Place;
    CJsonFaults& m_Faults;
    std::vector<bool> m_Taken;
};
