#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <utility>
#include <vector>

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
    std::vector<std::pair<QString, CJsonValue>> members;
};
