#pragma once

#include <QString>

#include <variant>
#include <vector>

// A statement with its values, built once and sent either way a store needs it: as one text
// with the values written in (CSqlText's formats, quotes doubled: what an SQLite file has
// always been given, and what the statement log shows), or as a text with the placeholders
// $1, $2... and the values beside it, so that on a server no value is ever read as SQL.
//
//     CSqlStatement("SELECT Sys_ID FROM System where Sys_Name=").Text(name).Sql(" and Version = ")
//         .Int(version)
class CSqlStatement
{
public:
    // An integer, a text (as it is, no quoting), a number (every bit), or null.
    using Value = std::variant<qint64, QString, double, std::monostate>;

    CSqlStatement() = default;
    // Only SQL, no values.
    CSqlStatement(const QString& sql) { Sql(sql); } // NOLINT: a plain text is a statement
    CSqlStatement(const char* sql) { Sql(QString::fromUtf8(sql)); } // NOLINT

    CSqlStatement& Sql(const QString& sql);
    CSqlStatement& Int(qint64 value);
    // A text value: written in single quotes, its quotes doubled.
    CSqlStatement& Text(const QString& value);
    // A number: written as written (one of CSqlText's formats), bound with every bit.
    CSqlStatement& Real(double value, const QString& written);

    // With the values written in.
    const QString& Written() const { return m_Written; }
    // With $1, $2... in their places.
    const QString& Placeholders() const { return m_Placeholders; }
    const std::vector<Value>& Values() const { return m_Values; }

private:
    CSqlStatement& Bound(Value value, const QString& written);

    QString m_Written;
    QString m_Placeholders;
    std::vector<Value> m_Values;
};
