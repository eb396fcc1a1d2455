#pragma once

#include <QByteArray>
#include <QString>

// A JSON text written as it goes, two spaces an indent level, keys in the order given: the
// exchange format's writer and the commands' JSON outputs, so that large outputs cost no
// document held in memory twice.
class CJsonOut
{
public:
    QByteArray text;

    void Open(char bracket)
    {
        text += bracket;
        ++m_Depth;
        m_First = true;
    }
    void Close(char bracket)
    {
        --m_Depth;
        if (!m_First)
            NewLine();
        text += bracket;
        m_First = false;
    }
    // Starts the next member of an object ("key": ) or item of an array (key null).
    void Next(const char* key = nullptr)
    {
        if (!m_First)
            text += ',';
        NewLine();
        m_First = false;
        if (key)
        {
            text += '"';
            text += key;
            text += "\": ";
        }
    }
    void String(const char* key, const QString& value)
    {
        Next(key);
        Quote(value);
    }
    void Number(const char* key, QByteArray number)
    {
        Next(key);
        text += number;
    }
    void Integer(const char* key, qint64 value) { Number(key, QByteArray::number(value)); }
    // A text, or null for a null text.
    void StringOrNull(const char* key, const QString& value)
    {
        if (value.isNull())
            Null(key);
        else
            String(key, value);
    }
    void Null(const char* key)
    {
        Next(key);
        text += "null";
    }
    void Index(const char* key, int index)
    {
        if (index < 0)
            Null(key);
        else
            Number(key, QByteArray::number(index));
    }

    // Ends the text with a line end.
    QByteArray Finished() { return text + '\n'; }

private:
    void NewLine()
    {
        text += '\n';
        text += QByteArray(2 * m_Depth, ' ');
    }
    void Quote(const QString& value)
    {
        static const char hex[] = "0123456789abcdef";
        text += '"';
        const QByteArray utf8 = value.toUtf8();
        for (const char c : utf8)
        {
            const auto u = static_cast<unsigned char>(c);
            switch (c)
            {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\b':
                text += "\\b";
                break;
            case '\f':
                text += "\\f";
                break;
            default:
                if (u < 0x20)
                {
                    text += "\\u00";
                    text += hex[u >> 4];
                    text += hex[u & 15];
                }
                else
                    text += c;
            }
        }
        text += '"';
    }

    int m_Depth = 0;
    bool m_First = true;
};
