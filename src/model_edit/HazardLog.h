#pragma once

#include "model_store/HazardLogRows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CApplicationState;
class CLoadedVersion;
class CModelDatabase;

// The hazard log of one system version: each live hazard's status, owner and measures beside
// its figures from the run, and the workflow that changes them. The status rules are the
// store's (CChangeLogSql): asked before writing, so that a refusal names its rule, and kept
// by the store itself (on a server, for every client). Hazards are named by their labels in
// the run's order (H1, H2...). Every write is one transaction and adds its change log entries.
class CHazardLog
{
public:
    using Measure = CHazardLogRows::Measure;
    using Closing = CHazardLogRows::Closing;
    struct Hazard
    {
        int id = 0;
        QString label; // H1, H2... in the run's order
        QString name;
        QString status; // Open when never set
        QString owner;
        QString party;      // Transferred to
        QString reason;     // of the last change of status
        double tcr = 0.0;   // TCRj
        double share = 0.0; // TCRj of the system's total (0 when the total is 0)
        QList<Measure> measures;
        std::optional<Closing> closed; // while Closed
    };
    enum class Outcome
    {
        Done,
        Refused, // by a rule: message says which
        Failed   // the store failed (its message shown) or the run did not complete
    };

    // The state's model store with the system version whose top System row is sysId.
    CHazardLog(CApplicationState& state, int sysId) : m_State(state), m_SysId(sysId) {}

    // Every live hazard with its status, measures and the run's figures; false with message
    // set when the store or the run failed.
    bool Read(QList<Hazard>& hazards);
    // The same for a version already run (the report's): each hazard's TCRj in the run's order
    // beside the version's hazards. False when the store failed (its message shown).
    bool Read(const CLoadedVersion& version, const QList<double>& tcr, QList<Hazard>& hazards);

    // Moves hazard label to status (party for Transferred; reason as the rules ask). Closing
    // records the run's figures of that moment and the version.
    Outcome SetStatus(const QString& label, const QString& status, const QString& party,
                      const QString& reason);
    Outcome SetOwner(const QString& label, const QString& owner);
    // Adds a Proposed measure; number gets its number (1, 2...).
    Outcome AddMeasure(const QString& label, const QString& text, const QString& owner,
                       int* number = nullptr);
    // Sets measure number's status and, when given (not null), its evidence reference.
    Outcome SetMeasure(const QString& label, int number, const QString& status,
                       const QString& evidence);

    // Why the last call was refused or failed (empty when the store's message said it).
    const QString& Message() const { return m_Message; }
    // The system's ASPL verdict words of a total risk.
    static QString Verdict(double total, double aspl);

private:
    struct Figures
    {
        QList<int> ids; // run order
        QList<double> tcr;
        QStringList names;                 // run order
        QList<CHazardLogRows::Entry> logs; // run order
        double total = 0.0;
        double aspl = 0.0;
        QString name;
        int version = 0;
    };
    bool Run(Figures& figures);
    // The hazard of label in the version; refused with a message when there is none.
    Outcome Find(const QString& label, int& hazId, int* index = nullptr,
                 Figures* figures = nullptr);
    Outcome Refuse(const QString& message);
    bool ReadMeasures(int hazId, QList<Measure>& measures);
    // The hazards of figures with their logs, labels and shares.
    static QList<Hazard> Compose(const Figures& figures);

    CApplicationState& m_State;
    int m_SysId;
    QString m_Message;
};
