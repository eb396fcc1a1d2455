#pragma once

#include <QList>
#include <QString>

class CExchangeModel;
class CLoadedVersion;
class CModelDatabase;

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

    // Runs a loaded version whose exchange form is `model` (CModelExportReader); nothing is
    // written, the findings are shown as the run shows them. False with Error() set when the
    // store failed or the run did not reach every hazard of the model.
    bool Run(CModelDatabase& store, const CLoadedVersion& version, const CExchangeModel& model);

    const QList<Hazard>& Hazards() const { return m_Hazards; }
    const QString& Error() const { return m_Error; }

    // The live hazards of a System row and its parts, in the run's order (H1, H2...).
    static bool HazardIds(CModelDatabase& store, int sysId, QList<int>& ids);

private:
    QList<Hazard> m_Hazards;
    QString m_Error;
};
