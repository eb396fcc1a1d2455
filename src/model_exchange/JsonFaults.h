/*
 * Counts every fault a file reports but lists only the first CJsonLimits::MaxFaults, each prefixed
 * with its place when one is given; Count keeps the full total.
 */
#pragma once

#include "model_exchange/JsonLimits.h"

#include <QStringList>

// Collects the faults of one file.
class CJsonFaults
{
public:
    explicit CJsonFaults(QStringList& list) : m_List(list) {}

    void Add(const QString& place, const QString& text)
    {
        ++m_Count;
        if (m_List.size() < CJsonLimits::MaxFaults)
            m_List.append(place.isEmpty() ? text : place + QStringLiteral(": ") + text);
    }
    int Count() const { return m_Count; }

private:
    QStringList& m_List;
    int m_Count = 0;
};
