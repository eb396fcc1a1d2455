#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct CJsonMember;

// A parsed JSON value. Numbers keep their text so that each field reads it at its own
// precision; objects keep their members in file order, duplicates included, so that the checks
// can name them.
struct CJsonValue
{
    enum class Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    };
    Kind kind = Kind::Null;
    bool boolean = false;
    QByteArray number;
    QString string;
    std::vector<CJsonValue> items;
    std::vector<CJsonMember> members;
};

// One member of an object. A struct of its own rather than a std::pair: a pair of a type still
// being declared is refused by clang with libstdc++.
struct CJsonMember
{
    QString key;
    CJsonValue value;
};
