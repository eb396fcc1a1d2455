/*
 * Copies the text one character at a time, doubling each backslash and writing each newline or
 * carriage return as a backslash followed by n or r.
 */
#include "common/TextLine.h"

QString CTextLine::OneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
    {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}
