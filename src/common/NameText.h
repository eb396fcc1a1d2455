#pragma once

#include <QString>
#include <QStringView>

// What a name may hold. Control characters (but tab and line feed) and Unicode noncharacters
// are refused wherever a name is entered: stored, they could not be listed or exported.
class CNameText
{
public:
    // The position of the first character no name may hold, or -1.
    static qsizetype UnstorableAt(QStringView name);
    // Why the name cannot be stored ("" when it can).
    static QString Refusal(QStringView name);
};
