/*
 * Reads a system version's hazards with their log rows and the run's risk figures, and writes
 * status, owner and measure changes to the Hazard_Log and Hazard_Measure tables. Read either runs
 * the version itself (Run) or takes a report's figures, and Compose then pairs each hazard, by its
 * position in run order, with its log entry, TCR and share. Every write first turns a label such
 * as "H2" into a Haz_ID through Find, and then does its row work inside InModelTransaction. The
 * status and measure writes are also wrapped in ServerDecides. Each read or write call clears
 * m_Message first; Refuse or a failed run sets it.
 */
#include "model_edit/HazardLog.h"

#include "model_edit/ApplicationState.h"
#include "model_edit/ModelTransaction.h"
#include "model_edit/VersionRun.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/ModelExportReader.h"
#include "model_store/ChangeLogSql.h"
#include "model_store/ModelDatabase.h"
#include "model_store/RecordBinding.h"
#include "risk_analysis/LoadedVersion.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace
{
// Picks the SQL dialect that CChangeLogSql writes for, from whether the store is a server or a
// file.
CChangeLogSql::Engine EngineOf(const CModelDatabase& store)
{
    return store.IsServer() ? CChangeLogSql::Engine::Server : CChangeLogSql::Engine::File;
}

// Gives the effective user's name from the password database. When there is no entry or no name,
// it falls back to the USER environment variable, which may be unset and so give an empty name.
QString ThisUser()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}
} // namespace

// A total equal to the ASPL still counts as tolerable. With an aspl of 1e-6, a total of 1e-6 gives
// "tolerable" and 1.1e-6 gives "not acceptable".
QString CHazardLog::Verdict(double total, double aspl)
{
    return total <= aspl ? QStringLiteral("tolerable") : QStringLiteral("not acceptable");
}

// Loads version m_SysId, reads it into the exchange model and runs it. On any failure it sets
// m_Message and returns false before figures is touched. The three lists below come from three
// sources: ids from the loaded version, names and logs from the exchange model, and TCRs from the
// run. They line up by position only.
bool CHazardLog::Run(Figures& figures)
{
    CModelDatabase& store = *m_State.m_pModelStore;
    CExchangeModel model;
    CModelExportReader reader(store);
    CLoadedVersion version;
    if (!reader.Load(m_SysId, version) || !reader.Read(version, model) || !version.Found())
    {
        m_Message = QStringLiteral("The system version could not be read from the database.");
        return false;
    }
    CVersionRun run;
    if (!run.Run(store, version, model))
    {
        m_Message = run.Error();
        return false;
    }
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
        figures.ids.append(hazard.row.Haz_ID);
    for (const CExchangeModel::Hazard& hazard : model.hazards)
    {
        figures.names.append(hazard.name);
        figures.logs.append(hazard.log);
    }
    for (const CVersionRun::Hazard& h : run.Hazards())
    {
        figures.tcr.append(h.totalRisk);
        figures.total += h.totalRisk;
    }
    // Makes tcr exactly as long as ids, so that Compose and SetStatus can index both by the same
    // position. A hazard the run gave no figure for gets 0.0.
    figures.tcr.resize(figures.ids.size(), 0.0);
    figures.aspl = model.system.aspl;
    figures.name = model.system.name;
    figures.version = version.System().Version;
    return true;
}

// A hazard with no log entry gets value()'s default entry, so its list of measures is empty and
// the call still succeeds.
bool CHazardLog::ReadMeasures(int hazId, QList<Measure>& measures)
{
    QHash<int, CHazardLogRows::Entry> entries;
    if (!CHazardLogRows::Read(*m_State.m_pModelStore, {hazId}, entries))
        return false;
    measures = entries.value(hazId).measures;
    return true;
}

// Builds one entry per id, at position i. Names and logs are read with value(i), so a shorter list
// gives an empty name or a default entry rather than going out of range.
QList<CHazardLog::Hazard> CHazardLog::Compose(const Figures& figures)
{
    QList<Hazard> hazards;
    for (int i = 0; i < figures.ids.size(); ++i)
    {
        Hazard h;
        h.id = figures.ids[i];
        // The position gives the label: i = 0 is H1. Find relies on this when it maps "H1" back to
        // ids[0].
        h.label = CLoadedVersion::HazardLabel(i + 1);
        h.name = figures.names.value(i);
        const CHazardLogRows::Entry log = figures.logs.value(i);
        h.status = log.status;
        h.owner = log.owner;
        h.party = log.party;
        h.reason = log.reason;
        h.measures = log.measures;
        h.closed = log.closed;
        h.tcr = figures.tcr.value(i);
        // Share is the hazard's part of the total. For example, a tcr of 2e-7 with a total of 8e-7
        // gives 0.25. A total of zero gives 0, so there is no division by zero.
        h.share = figures.total > 0.0 ? h.tcr / figures.total : 0.0;
        hazards.append(h);
    }
    return hazards;
}

bool CHazardLog::Read(QList<Hazard>& hazards)
{
    m_Message.clear();
    Figures figures;
    if (!Run(figures))
        return false;
    // The export reader read each hazard's name and hazard log with the run's model.
    hazards = Compose(figures);
    return true;
}

// Nothing is run here. Names come from the version's hazard rows, and all the log entries are read
// in one call.
bool CHazardLog::Read(const CLoadedVersion& version, const QList<double>& tcr,
                      QList<Hazard>& hazards)
{
    m_Message.clear();
    Figures figures;
    for (const CLoadedVersion::Hazard& hazard : version.Hazards())
    {
        figures.ids.append(hazard.row.Haz_ID);
        figures.names.append(hazard.row.Haz_Name);
    }
    QHash<int, CHazardLogRows::Entry> logs;
    if (!CHazardLogRows::Read(*m_State.m_pModelStore, figures.ids, logs))
        return false;
    // Logs are appended in id order so that they line up with ids. An id with no log row gets a
    // default entry.
    for (const int id : std::as_const(figures.ids))
        figures.logs.append(logs.value(id));
    figures.tcr = tcr;
    // The total is the sum of every given TCR. If tcr is shorter than ids, Compose's value(i)
    // gives 0 for the missing ones.
    for (const double t : tcr)
        figures.total += t;
    hazards = Compose(figures);
    return true;
}

CHazardLog::Outcome CHazardLog::Refuse(const QString& message)
{
    m_Message = message;
    return Outcome::Refused;
}

// When figures is given, the whole version is run, so the caller also gets the TCRs at the same
// positions. Otherwise only the hazard ids are listed.
CHazardLog::Outcome CHazardLog::Find(const QString& label, int& hazId, int* index, Figures* figures)
{
    Figures own;
    Figures& f = figures ? *figures : own;
    if (figures)
    {
        if (!Run(f))
            return Outcome::Failed;
    }
    else if (!CVersionRun::HazardIds(*m_State.m_pModelStore, m_SysId, f.ids))
        return Outcome::Failed;
    bool ok = false;
    // Only a capital H followed by a number passes. "H3" gives j = 3, which maps to ids[2] and
    // index 2. "h3", "3" and "Hx" leave ok false. "H0", or "H6" when there are five hazards, fails
    // the range check, and the message gives the valid range.
    const int j = label.startsWith(u'H') ? label.mid(1).toInt(&ok) : 0;
    if (!ok || j < 1 || j > f.ids.size())
        return Refuse(QStringLiteral("The system version has no hazard %1 (its hazards are H1 "
                                     "to H%2).")
                          .arg(label)
                          .arg(f.ids.size()));
    hazId = f.ids[j - 1];
    if (index)
        *index = j - 1;
    return Outcome::Done;
}

CHazardLog::Outcome CHazardLog::SetStatus(const QString& label, const QString& status,
                                          const QString& party, const QString& reason)
{
    m_Message.clear();
    // The status is checked against the store's list before anything is read or run.
    if (!CChangeLogSql::Statuses().contains(status))
        return Refuse(QStringLiteral("A hazard's status is one of %1.")
                          .arg(CChangeLogSql::Statuses().join(QStringLiteral(", "))));
    CModelDatabase& store = *m_State.m_pModelStore;
    int hazId = 0;
    int index = 0;
    Figures figures;
    // Closing records the run's figures of this moment.
    const bool closing = status == QLatin1String("Closed");
    // The version is run only when closing, because only closing needs the figures.
    if (const Outcome found = Find(label, hazId, &index, closing ? &figures : nullptr);
        found != Outcome::Done)
        return found;
    // Stays Failed unless the transaction sets Refused or Done, so a store failure at any step
    // reports Failed.
    Outcome outcome = Outcome::Failed;
    store.ServerDecides(
        [&]
        {
            return InModelTransaction(
                store,
                [&]
                {
                    // Each row that the store's rule check returns carries a refusal message in
                    // its second column. The first message is reported, and returning false ends
                    // the transaction with nothing written.
                    QList<QString> refusals;
                    if (!store.Select(
                            CChangeLogSql::RuleCheck(EngineOf(store), hazId, status, party, reason),
                            2, refusals,
                            [](const auto& row)
                            {
                                QString message;
                                CRecordBinding::Take(row, 2, message);
                                return message;
                            }))
                        return false;
                    if (!refusals.isEmpty())
                    {
                        outcome = Refuse(refusals.front());
                        return false;
                    }
                    // Whether the hazard already has a Hazard_Log row decides between the INSERT
                    // and the UPDATE below.
                    QList<int> present;
                    if (!store.Select(CSqlStatement("SELECT Haz_ID FROM Hazard_Log WHERE Haz_ID = ")
                                          .Int(hazId),
                                      1, present,
                                      [](const auto& row)
                                      {
                                          int id = 0;
                                          CRecordBinding::Take(row, 1, id);
                                          return id;
                                      }))
                        return false;
                    // The reason is set before the writes below.
                    if (!store.SetChangeReason(reason))
                        return false;
                    CSqlStatement write =
                        present.isEmpty()
                            ? CSqlStatement("INSERT INTO Hazard_Log (Haz_ID, Status, Party, "
                                            "Status_Reason) VALUES (")
                                  .Int(hazId)
                                  .Sql(", ")
                                  .Text(status)
                                  .Sql(", ")
                                  .Text(party)
                                  .Sql(", ")
                                  .Text(reason)
                                  .Sql(")")
                            : CSqlStatement("UPDATE Hazard_Log SET Status = ")
                                  .Text(status)
                                  .Sql(", Party = ")
                                  .Text(party)
                                  .Sql(", Status_Reason = ")
                                  .Text(reason)
                                  .Sql(" WHERE Haz_ID = ")
                                  .Int(hazId);
                    if (!store.Execute(write))
                        return false;
                    // The figures are those of this moment. index comes from Find in run order,
                    // and figures.tcr was resized to the length of ids, so tcr[index] belongs to
                    // this hazard.
                    if (closing)
                    {
                        // On a server, who and when are the server's own (its trigger).
                        const double share =
                            figures.total > 0.0 ? figures.tcr[index] / figures.total : 0.0;
                        CSqlStatement record("UPDATE Hazard_Log SET Closed_Version = ");
                        // Each real is given with its 17-significant-digit text, which is enough
                        // to hold a double exactly.
                        record.Int(figures.version)
                            .Sql(", Closed_TCR = ")
                            .Real(figures.tcr[index], QString::number(figures.tcr[index], 'g', 17))
                            .Sql(", Closed_Share = ")
                            .Real(share, QString::number(share, 'g', 17))
                            .Sql(", Closed_Verdict = ")
                            .Text(Verdict(figures.total, figures.aspl));
                        // In a file store the client writes who closed the hazard and when, as a
                        // UTC time such as "…T12:00:00Z".
                        if (!store.IsServer())
                            record.Sql(", Closed_By = ")
                                .Text(ThisUser())
                                .Sql(", Closed_At = ")
                                .Text(QDateTime::currentDateTimeUtc().toString(
                                    QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
                        if (!store.Execute(record.Sql(" WHERE Haz_ID = ").Int(hazId)))
                            return false;
                    }
                    outcome = Outcome::Done;
                    return true;
                });
        });
    return outcome;
}

// Neither a rule check nor ServerDecides applies here. If the hazard has no row yet, an Open row
// is inserted first, so the UPDATE always finds a row to write the owner into.
CHazardLog::Outcome CHazardLog::SetOwner(const QString& label, const QString& owner)
{
    m_Message.clear();
    CModelDatabase& store = *m_State.m_pModelStore;
    int hazId = 0;
    if (const Outcome found = Find(label, hazId); found != Outcome::Done)
        return found;
    const bool ok = InModelTransaction(
        store,
        [&]
        {
            // A hazard without a row is Open.
            return store.Execute(
                       CSqlStatement("INSERT INTO Hazard_Log (Haz_ID, Status) SELECT ")
                           .Int(hazId)
                           .Sql(", 'Open' WHERE NOT EXISTS (SELECT 1 FROM Hazard_Log WHERE "
                                "Haz_ID = ")
                           .Int(hazId)
                           .Sql(")")) &&
                   store.Execute(CSqlStatement("UPDATE Hazard_Log SET Owner = ")
                                     .Text(owner)
                                     .Sql(" WHERE Haz_ID = ")
                                     .Int(hazId));
        });
    return ok ? Outcome::Done : Outcome::Failed;
}

CHazardLog::Outcome CHazardLog::AddMeasure(const QString& label, const QString& text,
                                           const QString& owner, int* number)
{
    m_Message.clear();
    // A text that is empty or only whitespace is refused before the store is touched.
    if (text.trimmed().isEmpty())
        return Refuse(QStringLiteral("A measure needs a text."));
    CModelDatabase& store = *m_State.m_pModelStore;
    int hazId = 0;
    if (const Outcome found = Find(label, hazId); found != Outcome::Done)
        return found;
    int next = 0;
    const bool ok = InModelTransaction(
        store,
        [&]
        {
            QList<int> highest;
            // The query always returns one row, because of the constant 0 in its first column. The
            // value used is the max in its second column.
            if (!store.Select(CSqlStatement("SELECT 0, max(Measure_Number) FROM Hazard_Measure "
                                            "WHERE Haz_ID = ")
                                  .Int(hazId),
                              2, highest,
                              [](const auto& row)
                              {
                                  int n = 0;
                                  CRecordBinding::Take(row, 2, n);
                                  return n;
                              }))
                return false;
            // The new number is one past the highest: measures 1 and 3 give 4, so gaps are never
            // filled. With no measures yet the first one is 1.
            next = (highest.isEmpty() ? 0 : highest.front()) + 1;
            return store.Execute(CSqlStatement("INSERT INTO Hazard_Measure (Haz_ID, "
                                               "Measure_Number, Measure_Text, Measure_Owner, "
                                               "Measure_Status, Measure_Evidence) VALUES (")
                                     .Int(hazId)
                                     .Sql(", ")
                                     .Int(next)
                                     .Sql(", ")
                                     .Text(text)
                                     .Sql(", ")
                                     .Text(owner)
                                     .Sql(", 'Proposed', '')"));
        });
    if (!ok)
        return Outcome::Failed;
    // number is written only after the transaction has succeeded.
    if (number)
        *number = next;
    return Outcome::Done;
}

CHazardLog::Outcome CHazardLog::SetMeasure(const QString& label, int number, const QString& status,
                                           const QString& evidence)
{
    m_Message.clear();
    if (!CChangeLogSql::MeasureStatuses().contains(status))
        return Refuse(QStringLiteral("A measure's status is one of %1.")
                          .arg(CChangeLogSql::MeasureStatuses().join(QStringLiteral(", "))));
    CModelDatabase& store = *m_State.m_pModelStore;
    int hazId = 0;
    if (const Outcome found = Find(label, hazId); found != Outcome::Done)
        return found;
    // The measure is looked for before the write, so that a wrong number is Refused with a message
    // instead of updating no row.
    QList<Measure> measures;
    if (!ReadMeasures(hazId, measures))
        return Outcome::Failed;
    if (std::none_of(measures.begin(), measures.end(),
                     [number](const Measure& m) { return m.number == number; }))
        return Refuse(QStringLiteral("Hazard %1 has no measure %2.").arg(label).arg(number));
    CSqlStatement write("UPDATE Hazard_Measure SET Measure_Status = ");
    write.Text(status);
    // A null evidence leaves the stored evidence as it is. An empty but non-null string writes an
    // empty evidence.
    if (!evidence.isNull())
        write.Sql(", Measure_Evidence = ").Text(evidence);
    write.Sql(" WHERE Haz_ID = ").Int(hazId).Sql(" AND Measure_Number = ").Int(number);
    // A reviewer verifies measures on a server: the server decides what the role may write.
    const bool ok = store.ServerDecides(
        [&] { return InModelTransaction(store, [&] { return store.Execute(write); }); });
    return ok ? Outcome::Done : Outcome::Failed;
}
