/*
 * Exercises the JSON exchange of a model end to end. Each model is exported, read back into a
 * fresh database, exported again and compared byte for byte, and the system run on the copy must
 * give the same result rows. Data-driven tests cover hostile texts, edge numbers and spoiled
 * files. A refusal is checked by counting System, Hazard and Event rows in the database file
 * before and after the import. SmallModel builds the shared fixture, CountRows reads the file
 * through its own connection, and CRowCapture turns a run's output into comparable strings.
 */
#include "../../bench/common/ModelGenerator.h"
#include "JsonExchange.h"
#include "ModelBuilder.h"
#include "RecordingPrompter.h"
#include "TestDatabases.h"
#include "common/NameText.h"
#include "model_exchange/ExchangeModel.h"
#include "model_exchange/JsonModelReader.h"
#include "model_exchange/JsonModelWriter.h"
#include "model_exchange/ModelExchange.h"
#include "model_exchange/ModelExportReader.h"
#include "model_exchange/ModelImporter.h"
#include "risk_analysis/ResultSink.h"
#include "risk_analysis/SystemRun.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <limits>

// The JSON exchange file: round trips through an empty database, hostile texts, numbers, and
// every refusal leaving the database as it was.
class TestModelExchange : public QObject
{
    Q_OBJECT

    static QByteArray ExportJson(CModelDatabase& store, int sysId)
    {
        // Its bytes are compared directly, so two exports being equal byte for byte is what counts
        // as a round trip here.
        return CJsonExchange::Export(store, sysId);
    }

    // Imports the bytes into the store; returns the new system's row or 0.
    static int ImportJson(CModelDatabase& store, const QByteArray& bytes)
    {
        return CJsonExchange::Import(store, bytes);
    }

    // Sums the row counts of the three tables through a separate connection to the file, so it
    // sees what is on disk rather than what the model store holds in memory; a file that fails to
    // open gives 0.
    static int CountRows(const QString& path)
    {
        // A fixed connection name: it is removed at the end of each call, so the next call can add
        // it again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "count");
        int total = 0;
        {
            db.setDatabaseName(path);
            if (db.open())
            {
                for (const char* table : {"System", "Hazard", "Event"})
                {
                    QSqlQuery q(db);
                    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
                    // A failed query, for example on a missing table, leaves next() false and adds
                    // nothing to the total.
                    if (q.next())
                        total += q.value(0).toInt();
                }
            }
            db.close();
        }
        // The handle is dropped before removeDatabase, because Qt warns about removing a
        // connection that is still referenced.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("count");
        return total;
    }

    // A result sink that keeps each row of the three kinds as one pipe-joined string, in arrival
    // order, so that two runs can be compared as plain lists; ClearResults empties it when a run
    // starts over.
    class CRowCapture : public CResultSink
    {
    public:
        QStringList rows;
        void ClearResults() override { rows.clear(); }
        void AddResultRow(const ResultRow& r) override
        {
            // Hazard label, total risk and version text, in that order.
            rows << QStringList{r.HazardLabel, r.TotalRiskText, r.VersionText}.join('|');
        }
        void AddAccidentRateRow(const ResultRow& r) override
        {
            rows << QStringList{r.HazardLabel, r.RateText, r.AccidentLabel, r.ProbabilityText,
                                r.AccidentRateText}
                        .join('|');
        }
        void AddCollectiveRiskRow(const ResultRow& r) override
        {
            rows << QStringList{r.CostText, r.RiskText, r.LimitText}.join('|');
        }
    };

    static QStringList RunRows(CTestDatabases& db, int sysId)
    {
        CRecordingPrompter prompter;
        CRowCapture capture;
        // The session's open system is set before the run is built and started, so the run covers
        // the system asked for.
        db.State().m_Session.SetOpenSystemId(sysId);
        CSystemRun run(db.State(), &capture);
        run.RunSystem();
        return capture.rows;
    }

    // Stores one uncertainty row for a field of an item. QVERIFY in a void helper returns only
    // from the helper, so the calling test goes on after a failure here.
    static void SetDistribution(CModelDatabase& store, int itemId, CUncertainty::Field field,
                                const CDistribution& distribution)
    {
        CUncertainty row;
        row.Item_ID = itemId;
        row.Unc_Field = field;
        row.Distribution = distribution;
        QVERIFY(store.SetUncertainty(row));
    }

    // A small model of every shape: parts two deep, a hand-built tree whose accidents were
    // added out of tree order, a standard tree, a hazard without a tree, soft-deleted rows
    // that must stay behind, and a distribution of each kind on each kind of number.
    static int SmallModel(CModelDatabase& store)
    {
        using Field = CUncertainty::Field;
        using Kind = CDistribution::Kind;
        CModelBuilder b(store);
        // The top-level system, with a second numeric argument of 2.5e-3.
        const int sys = b.System("Line B", 2.5e-3);
        const int sub = b.Child(sys, "Interlocking", 1);
        const int fn = b.Child(sub, "Route setting", 2);
        // A part marked deleted right after it is created; the export must leave it out, which is
        // checked by the absence of "Deleted".
        const int gone = b.Child(sys, "Deleted part", 1);
        store.MarkSystemDeleted(gone);

        const int h1 = b.Hazard(fn, "Wrong route", 3.3e-7, 1.25);
        // Tree of the first hazard: e1 is the root, e2 hangs on e1's No branch, Collision on e2's
        // No branch, and Side swipe on e1's Yes branch. Side swipe is added last, so it comes
        // after Collision in creation order but before it in tree order.
        const int e1 = b.Event(fn, h1, 0, ParentAction::Root, "Signal checks", 0.1);
        const int e2 = b.Event(fn, h1, e1, ParentAction::No, "Driver sees", 1.0 / 3.0);
        const int a1 = b.Accident(fn, h1, e2, ParentAction::No, "Collision", 0.7, 123456.78f);
        b.Accident(fn, h1, e1, ParentAction::Yes, "Side swipe", 1, 1000.5f);
        SetDistribution(store, h1, Field::Rate, {Kind::Lognormal, 3.3e-7, 3.0});
        SetDistribution(store, h1, Field::Duration, {Kind::Normal, 1.25, 0.1});
        SetDistribution(store, e2, Field::YesProbability, {Kind::Beta, 1.0 / 3.0, 2.5});
        SetDistribution(store, a1, Field::Interaction, {Kind::Triangular, 0.5, 0.7, 0.9});
        SetDistribution(store, a1, Field::Cost, {Kind::Uniform, 1e5, 2e5});
        // An event with an accident below it, deleted afterwards; the accident under it must also
        // stay out of the export.
        const int e3 = b.Event(fn, h1, e2, ParentAction::Yes, "Deleted event", 0.5);
        b.Accident(fn, h1, e3, ParentAction::Yes, "Below deleted", 1, 1);
        store.MarkEventDeleted(e3);

        // The standard tree, built on a hazard that the system owns directly and created with the
        // extra trailing flag.
        const int h2 = b.Hazard(sys, "Standard", 1e-6, 2, true);
        const int root = b.Event(sys, h2, 0, ParentAction::Root, "Standard_Event", 0.003);
        // The trailing 0.001 is the accident's probability, which gets the uniform distribution on
        // the Probability field below.
        const int lsc =
            b.Accident(sys, h2, root, ParentAction::Yes, "Standard_Event_LSC", 1, 52000, 0.001);
        SetDistribution(store, lsc, Field::Probability, {Kind::Uniform, 0.0005, 0.002});
        b.Accident(sys, h2, root, ParentAction::Yes, "Standard_Event_MSC", 2, 76000, 0.002);
        // A hazard without any tree; it is written with a null tree.
        b.Hazard(sub, "No tree yet", 1e-5, 1);
        const int h4 = b.Hazard(sub, "Deleted hazard", 1e-5, 1);
        SetDistribution(store, h4, Field::Rate, {Kind::Uniform, 1e-6, 3e-5});
        store.MarkHazardDeleted(h4);
        return sys;
    }

private slots:
    // The export must be non-empty, free of deleted rows, version 3, and carry six uncertainty
    // objects laid out exactly as the writer indents them. Importing it and exporting again must
    // give the same bytes, and running both systems must give the same rows.
    void roundTripKeepsTheFileAndTheRun()
    {
        CTestDatabases source;
        const int sys = SmallModel(source.Model());
        const QByteArray first = ExportJson(source.Model(), sys);
        QVERIFY(!first.isEmpty());
        QVERIFY(!first.contains("Deleted"));
        QVERIFY(!first.contains("Below deleted"));
        QVERIFY(first.startsWith("{\n  \"formatVersion\": 3,"));
        // Worked count: five distributions on the first hazard plus one on the standard accident
        // make 6; the one on the deleted hazard is not exported.
        QCOMPARE(first.count("Uncertainty\": {"), 6);
        // Pins the writer's exact layout: mean 3.3e-7 is written as 3.3e-07, and the error factor
        // 3 has no fraction.
        QVERIFY(first.contains("\"rateUncertainty\": {\n        \"distribution\": \"lognormal\",\n"
                               "        \"mean\": 3.3e-07,\n        \"errorFactor\": 3\n      },"));
        QVERIFY(first.contains("\"yesProbabilityUncertainty\": {"));

        CTestDatabases target;
        const int copy = ImportJson(target.Model(), first);
        QVERIFY(copy > 0);
        QCOMPARE(ExportJson(target.Model(), copy), first);

        // The accidents keep the run's numbering although the tree lists Side swipe first.
        QVERIFY(first.indexOf("\"Side swipe\"") < first.indexOf("\"Collision\""));
        const QStringList rows = RunRows(source, sys);
        // The run labels Collision as A31 even though the file lists Side swipe first.
        QVERIFY(rows.join('\n').contains("A31 = Collision"));
        QCOMPARE(RunRows(target, copy), rows);
    }

    void generatedModelRoundTrips()
    {
        CTestDatabases source;
        CGeneratedModel generated;
        // A generated model with 200 hazards; the reader must accept the export and report all
        // 200, and any faults are joined into the failure message.
        QVERIFY(GenerateModel(source.Model(), 200, 3, generated));
        const QByteArray first = ExportJson(source.Model(), generated.systemId);
        CExchangeModel model;
        QStringList faults;
        QVERIFY2(CJsonModelReader::Read(first, model, faults), qPrintable(faults.join('\n')));
        QCOMPARE(model.hazards.size(), 200);

        CTestDatabases target;
        const int copy = ImportJson(target.Model(), first);
        QVERIFY(copy > 0);
        QCOMPARE(ExportJson(target.Model(), copy), first);
    }

    // Importing into a database that already holds a deleted system of the same name gives the new
    // system version 2 instead of 1.
    void importsTheNextVersion()
    {
        CTestDatabases db;
        const int sys = SmallModel(db.Model());
        const QByteArray bytes = ExportJson(db.Model(), sys);
        QVERIFY(db.Model().MarkSystemDeleted(sys)); // a version in the Recover window counts
        CExchangeModel model;
        QStringList faults;
        QVERIFY(CJsonModelReader::Read(bytes, model, faults));
        CModelImporter importer(db.Model());
        QVERIFY(importer.Import(model));
        // The importer reports the version it chose, and the stored system row must carry the same
        // version and the same name.
        QCOMPARE(importer.Version(), 2);
        CSystemList rows;
        QVERIFY(db.Model().GetSystem(rows, importer.SystemId()));
        QCOMPARE(rows.front().Version, 2);
        QCOMPARE(rows.front().Sys_Name, QString("Line B"));
    }

    void hostileTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QString("it's \"quoted\" ''");
        QTest::newRow("backslashes") << QString("C:\\path\\ \\n \\u0041 \\\\");
        // Multi-byte UTF-8, including a four-byte sequence, which must survive the export's
        // escaping and the import's decoding.
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zürich–Genève 東京 \xF0\x9F\x9A\x86");
        QString controls;
        // Every code point from 1 to 0x1F, followed by DEL; none of them may be lost or altered in
        // the texts.
        for (char16_t c = 1; c < 0x20; ++c)
            controls += QChar(c);
        QTest::newRow("control characters") << controls + QStringLiteral("\x7f end");
        // 102,400 copies of 'n' followed by CR, LF and tab, which tests both a long text and its
        // trailing whitespace.
        QTest::newRow("100 KB notes") << QString(100 * 1024, u'n') + QStringLiteral("\r\n\t");
        // Text that looks like JSON syntax, which the writer has to escape as a string rather than
        // emit raw.
        QTest::newRow("JSON look-alike") << QString("{\"formatVersion\": 2}, ] } //");
    }
    void hostileTextsRoundTrip()
    {
        QFETCH(QString, text);
        // Names may not hold control characters (but tab and line feed); the other texts may.
        QString name = text;
        // Each pass removes the first character that UnstorableAt reports, until it returns a
        // negative index; only names are cleaned this way, and the notes keep the full text.
        for (qsizetype at; (at = CNameText::UnstorableAt(name)) >= 0;)
            name.remove(at, 1);
        CTestDatabases source;
        CModelBuilder b(source.Model());
        CSystem s;
        // Names get a prefix and a shortened copy of the cleaned text, while the notes and
        // reference hold the text unchanged.
        s.Sys_Name = s.Sys_Title = QStringLiteral("Hostile ") + name.left(50);
        s.Sys_Notes = s.Sys_RefDoc = text;
        s.Version = 1;
        int sys = 0;
        QVERIFY(source.Model().AddSystem(s, &sys));
        CHazard h;
        h.System_ID = sys;
        h.Haz_Name = h.Haz_Title = QStringLiteral("H ") + name.left(100);
        h.Haz_Notes = h.Haz_Mitigation = h.Haz_Validation = text;
        h.Haz_Rate = 1e-6;
        int haz = 0;
        QVERIFY(source.Model().AddHazard(h, &haz));
        CEventTree e;
        e.Sys_ID = sys;
        e.Haz_ID = haz;
        e.Event_Name = e.Event_Title = QStringLiteral("E ") + name.left(150);
        e.Event_FunctionDesc = text;
        // The hazard's only node is an accident with no parent, so its description is reached
        // through GetAccidents below.
        e.Event_Type = EventType::Accident;
        QVERIFY(source.Model().AddEvent(e));

        const QByteArray first = ExportJson(source.Model(), sys);
        CTestDatabases target;
        const int copy = ImportJson(target.Model(), first);
        QVERIFY(copy > 0);
        // Besides byte equality of the exports, the notes and the accident's description must come
        // back exactly equal to the original text.
        QCOMPARE(ExportJson(target.Model(), copy), first);
        CHazardList hazards;
        QVERIFY(target.Model().GetHazards(hazards, copy));
        QCOMPARE(hazards.size(), 1);
        QCOMPARE(hazards.front().Haz_Notes, text);
        CEventTreeList nodes;
        QVERIFY(target.Model().GetAccidents(nodes, hazards.front().Haz_ID));
        QCOMPARE(nodes.front().Event_FunctionDesc, text);
    }

    void numbersReadBackExactly_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("third") << 1.0 / 3.0;
        // The smallest positive subnormal double; as a float it becomes 0, which is still finite
        // and so is also checked.
        QTest::newRow("tiny") << 4.9e-324;
        // Becomes infinite as a float, so only the double path is checked for it.
        QTest::newRow("largest") << std::numeric_limits<double>::max();
        QTest::newRow("one ulp above 0.1") << std::nextafter(0.1, 1.0);
        QTest::newRow("zero") << 0.0;
    }
    void numbersReadBackExactly()
    {
        QFETCH(double, value);
        // The text must parse back to exactly the same double and take at most 24 characters.
        const QByteArray text = CJsonModelWriter::NumberText(value);
        QCOMPARE(text.toDouble(), value);
        QVERIFY(text.size() <= 24);
        const float single = float(value);
        // The float check runs only when the value fits in single precision; after being parsed as
        // a double and narrowed again, the text must give back the same float.
        if (std::isfinite(single))
        {
            const QByteArray floatText = CJsonModelWriter::NumberText(single);
            QCOMPARE(float(floatText.toDouble()), single);
        }
    }

    void refusedFilesWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("fault");

        // A sound file to spoil: one hazard with a two-level tree.
        const QByteArray sound = R"({
  "formatVersion": 1,
  "system": {"name": "S", "aspl": 1},
  "parts": [{"type": "subsystem", "parent": null, "name": "P"}],
  "hazards": [{"owner": 0, "name": "H", "rate": 1e-6, "duration": 1, "mode": "manual",
    "tree": {"kind": "event", "name": "E", "yesProbability": 0.5,
      "yes": {"kind": "event", "name": "F", "yesProbability": 0.25,
        "no": {"kind": "accident", "number": 1, "name": "A", "interaction": 1, "cost": 10}},
      "no": null}}]
})";
        // In version 2 a number may carry its distribution.
        auto spoil = [&sound](const char* from, const char* to, int version = 1)
        {
            // QByteArray::replace changes every occurrence, so a from text that occurs twice
            // spoils both places. Q_ASSERT stops a from text that is absent from quietly producing
            // an unspoilt file.
            QByteArray bytes = sound;
            if (version > 1)
                bytes.replace("\"formatVersion\": 1",
                              "\"formatVersion\": " + QByteArray::number(version));
            Q_ASSERT(bytes.contains(from));
            return bytes.replace(from, to);
        };
        // An empty fault means the import must succeed. Worked count: system S and part P (2
        // System rows), hazard H (1), events E, F and A (3) make the 6 new rows checked below.
        QTest::newRow("sound") << sound << QString();
        QTest::newRow("malformed")
            << spoil("\"parts\": [", "\"parts\": [,") << "line 4, column 13: malformed JSON";
        // The first 200 bytes only, which cuts the file off in the middle.
        QTest::newRow("truncated") << sound.left(200) << "malformed JSON: the file ends";
        QTest::newRow("not UTF-8")
            << spoil("\"name\": \"S\"", "\"name\": \"\xC3\x28\"") << "a text is not valid UTF-8";
        QTest::newRow("unknown format") << spoil("\"formatVersion\": 1", "\"formatVersion\": 5")
                                        << "formatVersion: unknown format version 5";
        // From version 4 a hazard carries its hazard log: each of its values spoilt in turn.
        const QByteArray log =
            R"("mode": "manual", "hazardLog": {"status": "Closed", "owner": "Ann", "party": "",
                "reason": "verified", "measures": [
                  {"number": 1, "text": "Interlock", "owner": "Bob", "status": "Verified",
                   "evidence": "TR-1"},
                  {"number": 2, "text": "Drill", "owner": "", "status": "Verified",
                   "evidence": "TR-2"}],
                "closed": {"by": "rev", "at": "2026-12-13T20:40:05Z", "version": 2,
                           "tcr": 1e-06, "share": 0.5, "verdict": "tolerable"}},)";
        // Puts the hazard log in place of the mode text, where the log itself starts again with
        // the mode, and raises the file to version 4. An empty from returns the unspoilt version 4
        // file.
        auto spoilLog = [&](const char* from, const char* to)
        {
            QByteArray bytes = spoil("\"mode\": \"manual\",", log.constData(), 4);
            if (!*from)
                return bytes;
            Q_ASSERT(bytes.contains(from));
            return bytes.replace(from, to);
        };
        const QString logPlace = QStringLiteral("hazards[0].hazardLog");
        QTest::newRow("hazard log sound") << spoilLog("", "") << QString();
        // The same log in a version 3 file is refused as an unknown key, since only version 4
        // knows it.
        QTest::newRow("hazard log in version 3")
            << spoil("\"mode\": \"manual\",", log.constData(), 3)
            << "hazards[0]: unknown key \"hazardLog\"";
        QTest::newRow("unknown status")
            << spoilLog("\"status\": \"Closed\"", "\"status\": \"Done\"")
            << logPlace + ": status \"Done\" is not one of \"Open\", \"Controlled\", "
                          "\"Closed\", \"Transferred\", \"Obsolete\"";
        QTest::newRow("status missing")
            << spoilLog("\"status\": \"Closed\", ", "") << logPlace + ": status is missing";
        // The from text includes the raw string's line break and indent, so only the first measure
        // matches.
        QTest::newRow("unknown measure status")
            << spoilLog("\"status\": \"Verified\",\n                   \"evidence\": \"TR-1\"",
                        "\"status\": \"Done\", \"evidence\": \"TR-1\"")
            << logPlace + ".measures[0]: measure status \"Done\" is not one of \"Proposed\", "
                          "\"Implemented\", \"Verified\"";
        // The message names both the duplicate and the place where the number was first used.
        QTest::newRow("measure number twice")
            << spoilLog("\"number\": 2", "\"number\": 1")
            << logPlace + ".measures[1]: measure number 1 is already used at " + logPlace +
                   ".measures[0]";
        QTest::newRow("measure number 0") << spoilLog("\"number\": 2", "\"number\": 0")
                                          << logPlace + ".measures[1]: measure number 0 is below 1";
        QTest::newRow("measure without text")
            << spoilLog("\"text\": \"Drill\", ", "") << logPlace + ".measures[1]: text is missing";
        QTest::newRow("measure of blank text")
            << spoilLog("\"text\": \"Drill\"", "\"text\": \" \"")
            << logPlace + ".measures[1]: the measure's text is blank";
        // Inserting 7 as the second element moves the real measure to index 2, so index 1 is a
        // number.
        QTest::newRow("measure not an object")
            << spoilLog("{\"number\": 2", "7, {\"number\": 2")
            << logPlace + ".measures[1]: must be an object, not a number";
        // The closing is moved under an unknown key and closed is set to null; the check only
        // requires that the missing-closing fault is among the faults.
        QTest::newRow("closed without its closing")
            << spoilLog("\"closed\": {\"by\"", "\"closed\": null, \"x\": {\"by\"")
            << logPlace + ": a Closed hazard carries what its closing recorded in closed";
        QTest::newRow("closing of an open hazard")
            << spoilLog("\"status\": \"Closed\"", "\"status\": \"Open\"")
            << logPlace + ".closed: only a Closed hazard has a closing; this one is Open";
        QTest::newRow("closing share above 1") << spoilLog("\"share\": 0.5", "\"share\": 1.5")
                                               << logPlace + ".closed: share 1.5 is above 1";
        QTest::newRow("closing unknown key") << spoilLog("\"verdict\"", "\"verdikt\"")
                                             << logPlace + ".closed: unknown key \"verdikt\"";
        const char* lognormalRate = "\"rate\": 1e-6, \"rateUncertainty\": {\"distribution\": "
                                    "\"lognormal\", \"mean\": 1e-6, \"errorFactor\": 3},";
        QTest::newRow("distributions sound")
            << spoil("\"rate\": 1e-6,", lognormalRate, 2) << QString();
        QTest::newRow("distribution in version 1")
            << spoil("\"rate\": 1e-6,", lognormalRate) << "unknown key \"rateUncertainty\"";
        QTest::newRow("error factor below 1")
            << spoil("\"rate\": 1e-6,",
                     "\"rate\": 1e-6, \"rateUncertainty\": {\"distribution\": \"lognormal\", "
                     "\"mean\": 1e-6, \"errorFactor\": 0.5},",
                     2)
            << "hazards[0]: rateUncertainty: errorFactor must be 1 or more";
        // A lognormal with mean 1e308 would give draws at or above the 1e100 limit, so it is
        // refused even though 1e308 is itself a finite number.
        QTest::newRow("draws beyond every number")
            << spoil("\"rate\": 1e-6,",
                     "\"rate\": 1e-6, \"rateUncertainty\": {\"distribution\": \"lognormal\", "
                     "\"mean\": 1e308, \"errorFactor\": 3},",
                     2)
            << "hazards[0]: rateUncertainty: mean lets draws reach 1e100 or more, beyond every "
               "number of the model";
        QTest::newRow("unknown distribution")
            << spoil("\"yesProbability\": 0.25,",
                     "\"yesProbability\": 0.25, \"yesProbabilityUncertainty\": {\"distribution\": "
                     "\"gamma\", \"alpha\": 2},",
                     2)
            << "hazards[0].tree.yes.yesProbabilityUncertainty: distribution must be "
               "\"lognormal\", \"uniform\", \"triangular\", \"normal\" or \"beta\"";
        QTest::newRow("parameter missing")
            << spoil("\"yesProbability\": 0.5,",
                     "\"yesProbability\": 0.5, \"yesProbabilityUncertainty\": {\"distribution\": "
                     "\"uniform\", \"low\": 0.1},",
                     2)
            << "hazards[0].tree.yesProbabilityUncertainty: high is missing";
        // The cost belongs to accident A, found at tree.yes.no.
        QTest::newRow("beta on a cost")
            << spoil("\"cost\": 10}",
                     "\"cost\": 10, \"costUncertainty\": {\"distribution\": \"beta\", "
                     "\"alpha\": 2, \"beta\": 3}}",
                     2)
            << "hazards[0].tree.yes.no: costUncertainty: a beta distribution describes a "
               "probability only";
        // A name of 2001 bytes, one more than the 2000-byte limit named in the message.
        QTest::newRow("system name too long")
            << spoil("{\"name\": \"S\", ",
                     ("{\"name\": \"" + QByteArray(2001, 's') + "\", ").constData())
            << "system: The name of a system, subsystem or function takes at most 2000 bytes (in "
               "UTF-8); this one takes 2001.";
        QTest::newRow("no name") << spoil("{\"name\": \"S\", ", "{")
                                 << "system: the name is missing or blank";
        // Blank here means a space and an escaped tab, which also counts as missing.
        QTest::newRow("blank name") << spoil("\"name\": \"H\"", "\"name\": \" \\t\"")
                                    << "hazards[0]: the name is missing or blank";
        QTest::newRow("NUL in a name")
            << spoil("\"name\": \"H\"", "\"name\": \"H\\u0000x\"")
            << "hazards[0]: name holds a NUL character (\\u0000), which a model cannot store";
        QTest::newRow("NUL in a text")
            << spoil("\"name\": \"A\"", "\"name\": \"A\", \"description\": \"\\u0000\"")
            << "hazards[0].tree.yes.no: description holds a NUL character";
        QTest::newRow("probability above 1")
            << spoil("\"yesProbability\": 0.25", "\"yesProbability\": 1.5")
            << "hazards[0].tree.yes: yes probability 1.5 is above 1";
        QTest::newRow("probability below 0")
            << spoil("\"yesProbability\": 0.5", "\"yesProbability\": -0.5")
            << "hazards[0].tree: yes probability -0.5 is below 0";
        QTest::newRow("negative") << spoil("\"rate\": 1e-6", "\"rate\": -1e-6")
                                  << "hazards[0]: rate HR -1e-6 is negative";
        QTest::newRow("non-finite") << spoil("\"duration\": 1", "\"duration\": 1e999")
                                    << "hazards[0]: duration D 1e999 is not a finite number";
        // 1e39 is a finite double but is above the largest float, so a cost, which is kept in
        // single precision, refuses it.
        QTest::newRow("single precision overflow")
            << spoil("\"cost\": 10", "\"cost\": 1e39")
            << "hazards[0].tree.yes.no: cost S 1e39 is not a finite number in single precision";
        // A duplicate "no" key on the root: the second one is refused instead of replacing the
        // first.
        QTest::newRow("second node on a branch")
            << spoil("\"no\": null}}]", "\"no\": null, \"no\": {\"kind\": \"event\", \"name\": "
                                        "\"G\", \"yesProbability\": 0}}}]")
            << "hazards[0].tree.no: a node on a branch that already has one";
        QTest::newRow("branch list of two")
            << spoil("\"no\": null}}]",
                     "\"no\": [{\"kind\": \"event\", \"name\": \"G\", \"yesProbability\": 0}, "
                     "{\"kind\": \"event\", \"name\": \"K\", \"yesProbability\": 0}]}}]")
            << "hazards[0].tree.no[1]: a node on a branch that already has one";
        // 1001 nested arrays, one level past the parser's limit of 1000.
        QTest::newRow("nested too deep")
            << QByteArray(1001, '[') + QByteArray(1001, ']') << "nested deeper than 1000 levels";
        QByteArray deepTree = "{\"kind\": \"event\", \"name\": \"x\", \"yesProbability\": 0}";
        // Wraps the starting node MaxTreeDepth times, which makes one level more than allowed; the
        // sound tree moves under an unknown key, and only the depth fault is checked.
        for (int i = 0; i < CExchangeModel::MaxTreeDepth; ++i)
            deepTree = "{\"kind\": \"event\", \"name\": \"x\", \"yesProbability\": 0, \"yes\": " +
                       deepTree + "}";
        QTest::newRow("tree too deep")
            << spoil("\"tree\": {\"kind\"", "\"tree\": " + deepTree + ", \"x\": {\"kind\"")
            << "the event tree is deeper than 500 levels";
        QTest::newRow("unknown key") << spoil("\"interaction\"", "\"interactoin\"")
                                     << "hazards[0].tree.yes.no: unknown key \"interactoin\"";
        // The accident's number must lie between 1 and the count of accidents, which is 1 here.
        QTest::newRow("accident number")
            << spoil("\"number\": 1", "\"number\": 2")
            << "hazards[0].tree.yes.no: accident number 2 is outside 1 to 1";
        // Owner is an index into the parts list, which holds a single part at index 0.
        QTest::newRow("owner") << spoil("\"owner\": 0", "\"owner\": 1")
                               << "hazards[0]: owner 1 is not one of the 1 parts";
        QTest::newRow("wrong type") << spoil("\"aspl\": 1", "\"aspl\": \"1\"")
                                    << "system: ASPL must be a number, not a text";
        // One byte over MaxFileSize, which is refused before any parsing.
        QTest::newRow("over 64 MiB") << QByteArray(CJsonModelReader::MaxFileSize + 1, ' ')
                                     << "the file is larger than 64 MiB";
    }
    // Writes the file into the test root, counts the rows in the database file, and imports by
    // path. A sound file must add 6 rows; a refused one must report the expected fault and leave
    // the count unchanged.
    void refusedFilesWriteNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        CTestDatabases db;
        const QString path = db.Root() + "/model.json";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        const QString dbPath = db.Root() + "/Data/Quillon.mdb";
        const int before = CountRows(dbPath);

        CRecordingPrompter prompter;
        const CModelExchange::ImportResult result = CModelExchange::Import(db.Model(), path);
        if (fault.isEmpty())
        {
            QVERIFY2(result.status == CModelExchange::ImportStatus::Imported,
                     qPrintable(result.faults.join('\n')));
            QCOMPARE(CountRows(dbPath), before + 6);
            return;
        }
        QVERIFY(result.status == CModelExchange::ImportStatus::Refused);
        QVERIFY2(result.faults.join('\n').contains(fault), qPrintable(result.faults.join('\n')));
        QCOMPARE(CountRows(dbPath), before);
    }

    // The reader keeps going after a fault and lists every one: system faults first, then hazards
    // in index order. A missing owner is a fault, while a null tree is allowed and only a missing
    // tree is refused.
    void everyFaultIsListed()
    {
        const QByteArray file = R"({"formatVersion": 1, "system": {"name": "", "aspl": -1},
            "hazards": [{"name": "H", "rate": 2, "duration": -3, "mode": "odd", "tree": null},
                        {"name": "J", "rate": 1, "duration": 1, "mode": "manual"}]})";
        CExchangeModel model;
        QStringList faults;
        QVERIFY(!CJsonModelReader::Read(file, model, faults));
        QCOMPARE(faults,
                 QStringList({"system: the name is missing or blank", "system: ASPL -1 is negative",
                              "hazards[0]: owner must be a whole number of 0 or more or "
                              "null",
                              "hazards[0]: duration D -3 is negative",
                              "hazards[0]: mode must be \"manual\" or \"standard\"",
                              "hazards[1]: owner must be a whole number of 0 or more or "
                              "null",
                              "hazards[1]: tree is missing (null for a hazard without "
                              "one)"}));
    }

    // A trigger makes Hazard inserts abort after the system rows of the import have gone in.
    // Because the importer returns false and the row count equals the earlier count, the rows
    // already written must have been rolled back.
    void databaseFailureRollsBack()
    {
        CTestDatabases db;
        const int sys = SmallModel(db.Model());
        const QByteArray bytes = ExportJson(db.Model(), sys);
        const QString dbPath = db.Root() + "/Data/Quillon.mdb";
        const int before = CountRows(dbPath);
        // Hazards can no longer be inserted: the import fails after the system rows went in.
        QVERIFY(CTestDatabases::RawExec(dbPath, "CREATE TRIGGER NoHazards BEFORE INSERT ON "
                                                "Hazard BEGIN SELECT RAISE(ABORT, 'no'); END"));
        CExchangeModel model;
        QStringList faults;
        // The file is read after the trigger exists; reading touches no table, so only the import
        // meets the trigger.
        QVERIFY(CJsonModelReader::Read(bytes, model, faults));
        CRecordingPrompter prompter;
        CModelImporter importer(db.Model());
        QVERIFY(!importer.Import(model));
        QCOMPARE(CountRows(dbPath), before);
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestModelExchange)
#include "tst_ModelExchange.moc"
