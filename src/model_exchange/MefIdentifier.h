#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Names as the Open-PSA MEF takes them (XML names without dots, no leading, trailing or double
// hyphen): a name that is one stays as it is; any other gets "_" for each character it cannot
// hold, numbered where that is taken already.
class CMefIdentifier
{
public:
    static bool Is(const QString& name);
    // The identifier of each of the names, one namespace, none of them one of reserved.
    static QHash<QString, QString> Of(const QStringList& names, const QSet<QString>& reserved = {});
};
