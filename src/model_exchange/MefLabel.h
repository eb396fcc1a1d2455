#pragma once

#include <QString>

// A label as MEF holds it, a normalized string: no line breaks or other control characters.
inline QString MefLabelText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        {
            out += c;
            out += text[++i];
        }
        else if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() == 0xFFFE ||
                 c.unicode() == 0xFFFF)
            out += u' ';
        else
            out += c;
    }
    return out;
}
