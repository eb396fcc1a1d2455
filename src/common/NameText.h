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

    // The most bytes (in UTF-8) the name of a system, subsystem or function may take, on a data
    // folder and on a server alike: the server indexes these names, and an index entry holds
    // about 2,700 bytes.
    static constexpr qsizetype MaxSystemNameBytes = 2000;
    // Refusal, and a name longer than MaxSystemNameBytes.
    static QString SystemNameRefusal(QStringView name);
};
