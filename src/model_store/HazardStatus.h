#pragma once

#include <QString>
#include <QStringList>

// The statuses of a hazard and of a measure of the hazard log, as stored and shown: the one
// list the store's rules, the workflow and the exchange file's checks name.
class CHazardStatus
{
public:
    static const QStringList& Statuses()
    {
        static const QStringList statuses = {
            QStringLiteral("Open"), QStringLiteral("Controlled"), QStringLiteral("Closed"),
            QStringLiteral("Transferred"), QStringLiteral("Obsolete")};
        return statuses;
    }
    static const QStringList& MeasureStatuses()
    {
        static const QStringList statuses = {
            QStringLiteral("Proposed"), QStringLiteral("Implemented"), QStringLiteral("Verified")};
        return statuses;
    }
};
