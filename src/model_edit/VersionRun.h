#pragma once

#include <QList>
#include <QString>

class CApplicationState;
class CExchangeModel;

// Runs one system version with the program's own run and keeps, per hazard in the run's order,
// its total collective risk TCRj and the run's verdict against the ASPL. TCRj is summed from
// the run's accident rates exactly as the run sums it, so the figures are the run's own.
class CVersionRun
{
public:
    struct Hazard
    {
        double totalRisk = 0.0; // TCRj
        bool tolerable = false; // the run found the initial hazard rate acceptable
    };

    // Runs the System row sysId, whose contents as read are `model`; the state's open system
    // and the results valid flag are left as they were. False with Error() set when the store
    // failed or the run did not reach every hazard of the model.
    bool Run(CApplicationState& state, int sysId, const CExchangeModel& model);

    const QList<Hazard>& Hazards() const { return m_Hazards; }
    const QString& Error() const { return m_Error; }

private:
    QList<Hazard> m_Hazards;
    QString m_Error;
};
