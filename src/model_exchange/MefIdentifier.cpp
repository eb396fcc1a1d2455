/*
 * Maps names to MEF identifiers. Made turns each character that is no letter, digit, underscore or
 * hyphen into an underscore, drops leading and repeated hyphens, trims trailing ones, and puts an
 * underscore before an empty or digit-led result ("9a" gives _9a). Is holds when Made leaves a
 * name as it is. Of first keeps every such name that is not reserved, then gives each other name
 * its Made form, numbered until free.
 */
#include "MefIdentifier.h"

namespace
{
bool Fits(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

QString Made(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name)
    {
        const QChar out = Fits(c) ? c : QChar(u'_');
        // "--x--y-" becomes x-y.
        if (out == u'-' && (text.isEmpty() || text.endsWith(u'-')))
            continue;
        text += out;
    }
    while (text.endsWith(u'-'))
        text.chop(1);
    if (text.isEmpty() || text.front().isDigit())
        text.prepend(u'_');
    return text;
}
} // namespace

bool CMefIdentifier::Is(const QString& name)
{
    return !name.isEmpty() && Made(name) == name;
}

QHash<QString, QString> CMefIdentifier::Of(const QStringList& names, const QSet<QString>& reserved)
{
    QHash<QString, QString> identifiers;
    QSet<QString> taken = reserved;
    for (const QString& name : names)
        if (Is(name) && !reserved.contains(name))
        {
            identifiers.insert(name, name);
            taken.insert(name);
        }
    for (const QString& name : names)
    {
        if (identifiers.contains(name))
            continue;
        const QString base = Made(name);
        QString free = base;
        // "a b" becomes a_b, or a_b_2 when a_b is taken, then a_b_3.
        for (int i = 2; taken.contains(free); ++i)
            free = base + QStringLiteral("_") + QString::number(i);
        taken.insert(free);
        identifiers.insert(name, free);
    }
    return identifiers;
}
