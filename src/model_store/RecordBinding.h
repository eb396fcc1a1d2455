#pragma once

#include "model_store/NativeRow.h"
#include "model_store/ServerRow.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <type_traits>

// Column readers shared by the record bindings (the *Rs classes). Columns are bound by their
// 1-based ordinal position in the table; a null value leaves the field at its default. Texts
// are read whole, whatever their length.
class CRecordBinding
{
public:
    static void Take(const QSqlQuery& q, int ordinal, QString& field)
    {
        const QVariant v = q.value(ordinal - 1);
        if (!v.isNull())
            field = v.toString();
    }
    static void Take(const QSqlQuery& q, int ordinal, int& field)
    {
        const QVariant v = q.value(ordinal - 1);
        if (!v.isNull())
            field = v.toInt();
    }
    static void Take(const QSqlQuery& q, int ordinal, double& field)
    {
        const QVariant v = q.value(ordinal - 1);
        if (!v.isNull())
            field = v.toDouble();
    }
    static void Take(const QSqlQuery& q, int ordinal, float& field)
    {
        const QVariant v = q.value(ordinal - 1);
        if (!v.isNull())
            field = float(v.toDouble());
    }
    // A flag column: any non-zero number is true.
    static void Take(const QSqlQuery& q, int ordinal, bool& field)
    {
        const QVariant v = q.value(ordinal - 1);
        if (!v.isNull())
            field = v.toDouble() != 0.0;
    }

    static bool IsNull(const QSqlQuery& q, int ordinal) { return q.isNull(ordinal - 1); }

    // The same for a row read on the engine's own interface, or from the database server.
    template <class Row>
    static constexpr bool EngineRow =
        std::is_same_v<Row, CNativeRow> || std::is_same_v<Row, CServerRow>;

    template <class Row>
    requires EngineRow<Row>
    static bool IsNull(const Row& r, int ordinal) { return r.IsNull(ordinal - 1); }

    template <class Row, class Field>
    requires EngineRow<Row> &&
        (std::is_same_v<Field, QString> || std::is_same_v<Field, int> ||
         std::is_same_v<Field, double>)static void Take(const Row& r, int ordinal, Field& field)
    {
        r.Get(ordinal - 1, field);
    }
    template <class Row>
    requires EngineRow<Row>
    static void Take(const Row& r, int ordinal, float& field)
    {
        double value = field;
        r.Get(ordinal - 1, value);
        field = float(value);
    }
    template <class Row>
    requires EngineRow<Row>
    static void Take(const Row& r, int ordinal, bool& field)
    {
        double value = field ? 1.0 : 0.0;
        r.Get(ordinal - 1, value);
        field = value != 0.0;
    }
};
