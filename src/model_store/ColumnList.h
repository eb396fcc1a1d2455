#pragma once

#include "model_store/SqlStatement.h"

#include <QString>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

// The columns a record binding reads, named once: its statements select them in this order and
// the binding takes each value from the place its name has here, found while compiling (a name
// not in the list does not compile). A column the table gains later changes nothing read.
template <std::size_t N> class CColumnList
{
public:
    static constexpr int Count = int(N);

    consteval CColumnList(const std::array<std::string_view, N>& names) // NOLINT: a list of names
        : m_Names(names)
    {
        for (std::string_view name : m_Names)
            if (name.empty())
                throw "a column list names every column it counts";
    }

    // The place (from 1, as the bindings count) of a column in the list.
    consteval int operator[](std::string_view name) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (m_Names[i] == name)
                return int(i) + 1;
        throw "the column is not in the list";
    }

    // "A, B, C"; with a table, "T.A, T.B, T.C".
    QString Joined(std::string_view table = {}) const { return Joined(table, {}); }

    // The same, with NULL in the place of every column not kept: the binding leaves those
    // fields empty, and their values are never sent or read.
    QString Joined(std::string_view table, std::initializer_list<std::string_view> kept) const
    {
        QString text;
        for (std::size_t i = 0; i < N; ++i)
        {
            if (i > 0)
                text += QStringLiteral(", ");
            bool keep = kept.size() == 0;
            for (std::string_view name : kept)
                keep = keep || name == m_Names[i];
            if (!keep)
            {
                text += QStringLiteral("NULL");
                continue;
            }
            if (!table.empty())
                text += QLatin1String(table.data(), qsizetype(table.size())) + u'.';
            text += QLatin1String(m_Names[i].data(), qsizetype(m_Names[i].size()));
        }
        return text;
    }

    // "SELECT <the columns> FROM table", for a condition to follow.
    CSqlStatement SelectFrom(std::string_view table) const
    {
        return QStringLiteral("SELECT ") + Joined() + QStringLiteral(" FROM ") +
               QLatin1String(table.data(), qsizetype(table.size()));
    }

private:
    std::array<std::string_view, N> m_Names;
};
