#pragma once

#include <QList>
#include <QString>

class CModelDatabase;

// The live versions of a top-level system, by version number: what the comparison and the
// report's change section offer to compare with.
class CSystemVersions
{
public:
    struct Version
    {
        int sysId = 0;
        int version = 0;
        QString label; // "<name> (Version = <n>)", as the system tree shows it
    };

    // The live versions of the system named `name`, in ascending version order. False when the
    // store failed (it has shown its message).
    bool Read(CModelDatabase& store, const QString& name);

    const QList<Version>& All() const { return m_Versions; }
    // Every version but the one of sysId.
    QList<Version> Others(int sysId) const;
    // The highest version below `version`; null when there is none.
    const Version* Previous(int version) const;
    // The version numbered `version`; null when it is not live.
    const Version* Find(int version) const;

    static QString Label(const QString& name, int version);

private:
    QList<Version> m_Versions;
};
