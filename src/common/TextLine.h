#pragma once

#include <QString>

// One text on one line: line breaks (and backslashes) escaped, for logs, listings and prompts
// that print a line per text.
class CTextLine
{
public:
    static QString OneLine(const QString& text);
};
