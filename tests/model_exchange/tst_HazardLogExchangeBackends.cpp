#include "JsonExchange.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include "model_edit/ChangeAuthors.h"
#include "model_edit/HazardLog.h"
#include "model_edit/VersionDiff.h"
#include "model_store/HazardLogRows.h"

#include <QTest>

// The hazard log through the exchange file and the comparison, on both engines: every status
// with its owner, party, measures and closing goes out and comes back as it was (the server
// keeps who closed a hazard as the file says, not the importing role), and what changes after
// is a change of the hazard's fields, with who changed it, when and why.
class TestHazardLogExchangeBackends : public QObject
{
    Q_OBJECT

private slots:
    void roundTripAndDiff_data()
    {
        CTestDatabases::AddBackendColumn();
        CTestDatabases::AddBackendRows();
    }
    void roundTripAndDiff();
};

namespace
{
const QString System = QStringLiteral("Brakes");

// The hazard log of each seeded hazard: status, owner, party, reason, measures ("Status" or
// "Status:evidence", each with the text "Check <n>") and whether it was closed.
struct LogCase
{
    const char* status; // null: no rows (Open)
    const char* owner;
    const char* party;
    const char* reason;
    QStringList measures;
    bool closed;
};

const QList<LogCase>& Cases()
{
    static const QList<LogCase> cases = {
        {nullptr, "", "", "", {}, false},
        {"Open", "Ann", "", "", {}, false},
        {"Controlled", "Ann", "", "in place", {"Implemented", "Verified:T1"}, false},
        {"Closed", "Ann", "", "verified", {"Verified:T1", "Verified:T2"}, true},
        {"Transferred", "", "Track team", "track side", {"Proposed"}, false},
        {"Obsolete", "Bob", "", "line closed", {}, false},
    };
    return cases;
}

// One hazard a case, each with a small tree, written in one transaction as a copy writes rows
// that carry their statuses; returns the System row.
int Seed(CTestDatabases& db)
{
    CModelDatabase& store = db.Model();
    if (!store.BeginTransaction())
        return 0;
    const int sys = db.AddSystem(System);
    bool ok = store.SilenceLog();
    int i = 0;
    for (const LogCase& c : Cases())
    {
        const int haz = db.AddHazard(sys, QStringLiteral("Hazard %1").arg(++i));
        const int root = db.AddEvent(haz, QStringLiteral("Signal passed"), 0, ParentAction::Root,
                                     EventType::Event, 0.1);
        db.AddEvent(haz, QStringLiteral("Collision"), root, ParentAction::Yes, EventType::Accident,
                    0.5, 1.0, 1.0f);
        if (!c.status)
            continue;
        CHazardLogRows::Entry entry;
        entry.status = QLatin1String(c.status);
        entry.owner = QLatin1String(c.owner);
        entry.party = QLatin1String(c.party);
        entry.reason = QLatin1String(c.reason);
        int number = 0;
        for (const QString& m : c.measures)
            entry.measures.append({++number,
                                   // A text the file must escape.
                                   QStringLiteral("Check %1 \"as built\"\nthen sign").arg(number),
                                   QStringLiteral("Cy"), m.section(u':', 0, 0),
                                   m.section(u':', 1)});
        if (c.closed)
            entry.closed = CHazardLogRows::Closing{QStringLiteral("reviewer"),
                                                   QStringLiteral("2026-12-13T20:40:05Z"),
                                                   1,
                                                   1.25e-07,
                                                   0.2,
                                                   QStringLiteral("tolerable")};
        ok = ok && CHazardLogRows::Write(store, haz, entry);
    }
    if (!ok || !store.CommitTransaction())
        return 0;
    return sys;
}

QList<CHazardLog::Hazard> Logs(CTestDatabases& db, int sysId)
{
    QList<CHazardLog::Hazard> hazards;
    CHazardLog log(db.State(), sysId);
    if (!log.Read(hazards))
        qWarning() << log.Message();
    return hazards;
}
} // namespace

void TestHazardLogExchangeBackends::roundTripAndDiff()
{
    BACKEND_DATABASES(db);
    CRecordingPrompter prompter;
    CModelDatabase& store = db.Model();
    const int sys = Seed(db);
    QVERIFY(sys);

    const QByteArray file = CJsonExchange::Export(store, sys);
    QVERIFY(file.startsWith("{\n  \"formatVersion\": 4,"));
    // The hazard without rows has no hazard log in the file; the others each have theirs.
    QCOMPARE(file.count("\"hazardLog\": {"), Cases().size() - 1);
    QVERIFY(file.contains("\"text\": \"Check 1 \\\"as built\\\"\\nthen sign\""));

    const int copy = CJsonExchange::Import(store, file);
    QVERIFY(copy);
    QCOMPARE(CJsonExchange::Export(store, copy), file);
    const QList<CHazardLog::Hazard> before = Logs(db, sys);
    const QList<CHazardLog::Hazard> after = Logs(db, copy);
    QCOMPARE(after.size(), Cases().size());
    for (int i = 0; i < Cases().size(); ++i)
    {
        const LogCase& c = Cases()[i];
        const CHazardLog::Hazard& h = after[i];
        QCOMPARE(h.status, c.status ? QString::fromLatin1(c.status) : QStringLiteral("Open"));
        QCOMPARE(h.owner, QString::fromLatin1(c.owner));
        QCOMPARE(h.party, QString::fromLatin1(c.party));
        QCOMPARE(h.reason, QString::fromLatin1(c.reason));
        QCOMPARE(h.measures, before[i].measures);
        QCOMPARE(h.measures.size(), c.measures.size());
        QCOMPARE(bool(h.closed), c.closed);
        if (c.closed)
        {
            // As the file says, not the importing role at the moment of the import.
            QVERIFY(h.closed == before[i].closed);
            QCOMPARE(h.closed->by, QStringLiteral("reviewer"));
            QCOMPARE(h.closed->at, QStringLiteral("2026-12-13T20:40:05Z"));
        }
    }

    CVersionDiff same;
    QVERIFY2(same.Compare(db.State(), sys, copy), qPrintable(same.Error()));
    QVERIFY(same.Equal());

    // The copy is the next version: its hazard log changes, each with a reason.
    CHazardLog log(db.State(), copy);
    QVERIFY(store.SetChangeReason(QStringLiteral("new owner")));
    QCOMPARE(log.SetOwner(QStringLiteral("H2"), QStringLiteral("Bea")), CHazardLog::Outcome::Done);
    QCOMPARE(
        log.SetMeasure(QStringLiteral("H3"), 1, QStringLiteral("Verified"), QStringLiteral("T9")),
        CHazardLog::Outcome::Done);
    QCOMPARE(log.SetStatus(QStringLiteral("H3"), QStringLiteral("Transferred"),
                           QStringLiteral("Track team"), QStringLiteral("moved to the track")),
             CHazardLog::Outcome::Done);
    QCOMPARE(log.SetStatus(QStringLiteral("H4"), QStringLiteral("Open"), QString(),
                           QStringLiteral("new supplier data")),
             CHazardLog::Outcome::Done);
    QCOMPARE(log.AddMeasure(QStringLiteral("H6"), QStringLiteral("Fence"), QStringLiteral("Cy")),
             CHazardLog::Outcome::Done);

    CVersionDiff diff;
    QVERIFY2(diff.Compare(db.State(), sys, copy), qPrintable(diff.Error()));
    const auto measure = [](int n, const char* status, const char* evidence, const char* text)
    {
        return QStringLiteral("{\"number\": %1, \"text\": \"%2\", \"owner\": \"Cy\", \"status\": "
                              "\"%3\", \"evidence\": \"%4\"}")
            .arg(n)
            .arg(QLatin1String(text), QLatin1String(status), QLatin1String(evidence));
    };
    const char* check1 = "Check 1 \\\"as built\\\"\\nthen sign";
    // hazard, field, old, new: the fields as the exchange file names and writes them.
    const QList<QStringList> expected = {
        {"Hazard 2", "owner", "Ann", "Bea"},
        {"Hazard 3", "status", "Controlled", "Transferred"},
        {"Hazard 3", "party", "", "Track team"},
        {"Hazard 3", "measures[1]", measure(1, "Implemented", "", check1),
         measure(1, "Verified", "T9", check1)},
        {"Hazard 4", "status", "Closed", "Open"},
        {"Hazard 4", "closed",
         "{\"by\": \"reviewer\", \"at\": \"2026-12-13T20:40:05Z\", \"version\": 1, \"tcr\": "
         "1.25e-07, \"share\": 0.2, \"verdict\": \"tolerable\"}",
         ""},
        {"Hazard 6", "measures[1]", "", measure(1, "Proposed", "", "Fence")},
    };
    QList<QStringList> changed;
    for (const CModelChange& change : diff.Changes())
    {
        QCOMPARE(change.kind, CModelChange::Kind::Hazard);
        QCOMPARE(change.change, CModelChange::Change::Changed);
        for (const CModelChange::Field& f : change.fields)
            changed.append({change.path.last(), f.key, f.oldValue, f.newValue});
    }
    QCOMPARE(changed, expected);

    // Who changed each item since the older version, when and why.
    CChangeAuthors authors;
    QVERIFY(authors.Read(store, diff));
    const auto entriesOf = [&](const QString& hazard)
    {
        QStringList texts;
        for (const CModelChange& change : diff.Changes())
            if (change.path.last() == hazard)
                for (const CChangeHistory::Entry& e : authors.Of(change))
                {
                    // Every entry names its person and time.
                    if (e.user.isEmpty() || !e.at.startsWith(QLatin1String("20")))
                        texts << QStringLiteral("unnamed: ") + CChangeAuthors::Text(e);
                    texts << e.field + QStringLiteral(": ") + e.reason;
                }
        return texts;
    };
    QCOMPARE(entriesOf(QStringLiteral("Hazard 2")), QStringList{"owner: new owner"});
    QCOMPARE(entriesOf(QStringLiteral("Hazard 3")),
             (QStringList{"status: ", "evidence: ", "status: moved to the track",
                          "party: moved to the track"}));
    QCOMPARE(entriesOf(QStringLiteral("Hazard 4")), QStringList{"status: new supplier data"});
    QCOMPARE(entriesOf(QStringLiteral("Hazard 6")), QStringList{"added: "});
}

QTEST_GUILESS_MAIN(TestHazardLogExchangeBackends)
#include "tst_HazardLogExchangeBackends.moc"
