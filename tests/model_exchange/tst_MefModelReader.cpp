/*
 * Tests the reader that turns Open-PSA MEF XML into a fault-tree model. Each test gives
 * CMefModelReader named texts through ReadTexts, or file paths through Read. It then checks either
 * the CFaultTreeModel that Model() returns, or that the read failed with the exact message in
 * Error(). The helpers Document and Probability build documents whose parts fall on fixed lines,
 * so the line numbers in those messages are known in advance. The data-driven tests fill a row
 * table in a _data slot, and the slot of the same name runs once per row.
 */
#include "model_exchange/MefFaultTreeWriter.h"
#include "model_exchange/MefModelReader.h"

#include <QtTest>

#include <cmath>

namespace
{
// A document whose parts stand on known lines: the tree's extra definitions on line 5, further
// top-level elements on line 7. Top is the OR of A and B (0.1 and 0.2).
QByteArray Document(const QString& inTree, const QString& topLevel = QString())
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<opsa-mef>\n"
                          "<define-fault-tree name=\"T\">\n"
                          "<define-gate name=\"Top\"><or><basic-event name=\"A\"/><basic-event "
                          "name=\"B\"/></or></define-gate>\n"
                          "%1\n"
                          "</define-fault-tree>\n"
                          "%2\n"
                          "<model-data><define-basic-event name=\"A\"><float value=\"0.1\"/>"
                          "</define-basic-event><define-basic-event name=\"B\"><float "
                          "value=\"0.2\"/></define-basic-event></model-data>\n"
                          "</opsa-mef>\n")
        .arg(inTree, topLevel)
        .toUtf8();
}

// The probability a basic event gets from the expression.
bool Probability(const QString& expression, double missionTime, double& p, QString& error)
{
    // The mission time given here is what <system-mission-time/> evaluates to in the expression
    // under test.
    CMefModelReader reader(missionTime);
    // Lambda is 1e-4 and Twice multiplies it by 2, giving 2e-4, so a parameter that refers to
    // another parameter can be tested.
    const QString parameters =
        QStringLiteral("<define-parameter name=\"Lambda\" unit=\"hours-1\"><float value=\"1e-4\"/>"
                       "</define-parameter><define-parameter name=\"Twice\"><mul><int value=\"2\"/>"
                       "<parameter name=\"Lambda\"/></mul></define-parameter>");
    const bool ok =
        reader.ReadTexts({{QStringLiteral("e.xml"),
                           Document(parameters + QStringLiteral("<define-basic-event name=\"X\">%1"
                                                                "</define-basic-event>")
                                                     .arg(expression))}});
    // Error is read whether or not the read succeeded, so a failing row reports the reader's
    // message instead of only false.
    error = reader.Error();
    // p is written only on success, so a failure leaves the caller's sentinel in place.
    if (ok)
        p = reader.Model()
                .BasicEvents[reader.Model().BasicEventIndex(QStringLiteral("X"))]
                .Probability();
    return ok;
}
} // namespace

class TestMefModelReader : public QObject
{
    Q_OBJECT
private slots:
    // One model from two files: the tree in one, the events it uses in the other.
    void readsTwoFiles()
    {
        // The tree refers to A, B, C, R and Maintenance without defining them; every definition is
        // in the second text, so resolving names has to work across files.
        const QByteArray tree = R"(<?xml version="1.0"?>
<opsa-mef name="Brakes">
  <define-fault-tree name="Loss">
    <label>Loss of braking</label>
    <define-gate name="Top">
      <or>
        <gate name="Both"/>
        <atleast min="2"><event name="A"/><event name="B" type="basic-event"/><basic-event name="C"/></atleast>
        <and><basic-event name="R"/><not><house-event name="Maintenance"/></not></and>
      </or>
    </define-gate>
    <define-gate name="Both">
      <and><basic-event name="A"/><nor><basic-event name="B"/><basic-event name="C"/></nor></and>
    </define-gate>
  </define-fault-tree>
</opsa-mef>
)";
        // Rate is a parameter used both directly (C) and inside an exponential (R).
        const QByteArray data = R"(<?xml version="1.0"?>
<opsa-mef>
  <model-data>
    <define-parameter name="Rate"><float value="2e-6"/></define-parameter>
    <define-basic-event name="A"><label>Valve</label><float value="0.1"/></define-basic-event>
    <define-basic-event name="B"><mul><float value="0.5"/><float value="0.4"/></mul></define-basic-event>
    <define-basic-event name="C"><parameter name="Rate"/></define-basic-event>
    <define-basic-event name="R"><exponential><parameter name="Rate"/><system-mission-time/></exponential></define-basic-event>
    <define-house-event name="Maintenance"><bool value="true"/></define-house-event>
  </model-data>
</opsa-mef>
)";
        // The default-constructed reader is the one the test expects to give R an exposure of
        // 8760.
        CMefModelReader reader;
        QVERIFY2(reader.ReadTexts(
                     {{QStringLiteral("tree.xml"), tree}, {QStringLiteral("data.xml"), data}}),
                 qPrintable(reader.Error()));
        const CFaultTreeModel& model = reader.Model();
        QCOMPARE(model.Name, QStringLiteral("Brakes"));
        QCOMPARE(model.Trees.size(), size_t(1));
        QCOMPARE(model.Trees[0].Name, QStringLiteral("Loss"));
        QCOMPARE(model.Trees[0].Label, QStringLiteral("Loss of braking"));
        // TopGate indexes model.Gates, and gates and basic events are reached by index, not by
        // name.
        const CFaultTreeGate& top = model.Gates[model.Trees[0].TopGate];
        QCOMPARE(top.Name, QStringLiteral("Top"));
        QCOMPARE(top.Connective, CFaultTreeGate::Kind::Or);
        QCOMPARE(top.Inputs.size(), size_t(3));
        // A <gate> reference to a gate defined later in the same tree resolves to that gate's
        // index.
        QCOMPARE(top.Inputs[0].Index, model.GateIndex(QStringLiteral("Both")));
        // Nested formulas are gates of their own.
        const CFaultTreeGate& atLeast = model.Gates[top.Inputs[1].Index];
        QCOMPARE(atLeast.Connective, CFaultTreeGate::Kind::AtLeast);
        QCOMPARE(atLeast.Min, 2);
        // The third input of <atleast>, written as <basic-event>, must resolve to the basic event
        // C; A and B are written as <event>, one with and one without a type attribute.
        QCOMPARE(atLeast.Inputs[2].Index, model.BasicEventIndex(QStringLiteral("C")));
        // Top's third input is the anonymous AND of R and the negation, and the NOT is that AND's
        // second input, so nesting is followed two levels down.
        const CFaultTreeGate& negated =
            model.Gates[model.Gates[top.Inputs[2].Index].Inputs[1].Index];
        QCOMPARE(negated.Connective, CFaultTreeGate::Kind::Not);
        QCOMPARE(negated.Inputs[0].Of, CFaultTreeGate::Input::Type::HouseEvent);
        // The house event's state comes from <bool value="true"/> in the second file.
        QVERIFY(model.HouseEvents[negated.Inputs[0].Index].State);

        const auto event = [&](const char* name)
        { return model.BasicEvents[model.BasicEventIndex(QLatin1String(name))]; };
        QCOMPARE(event("A").Label, QStringLiteral("Valve"));
        // B's probability is the product 0.5 * 0.4 = 0.2.
        QCOMPARE(event("B").Probability(), 0.2);
        QCOMPARE(event("C").Probability(), 2e-6);
        // An exponential of a rate and the mission time is kept as a rate with an exposure, not
        // folded into one probability.
        QCOMPARE(event("R").Quantity, CBasicEvent::Kind::Rate);
        QCOMPARE(event("R").Value, 2e-6);
        // 8760 is the mission time the default reader gives <system-mission-time/>.
        QCOMPARE(event("R").Exposure, 8760.0);
    }

    void readsFiles()
    {
        // The temporary directory removes itself and the file when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("model.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Document(QString()));
        file.close();
        CMefModelReader reader;
        QVERIFY2(reader.Read({path}), qPrintable(reader.Error()));
        QCOMPARE(reader.Model().BasicEvents.size(), size_t(2));

        CMefModelReader missing;
        // The first path reads fine; the second does not exist, and the whole read must fail with
        // a message naming that file.
        QVERIFY(!missing.Read({path, dir.filePath(QStringLiteral("missing.xml"))}));
        QVERIFY(missing.Error().contains(QStringLiteral("missing.xml cannot be read")));
    }

    void expression_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<double>("missionTime");
        QTest::addColumn<double>("expected");
        // t is the mission time for the rows that do not test a different one.
        const double t = 8760.0;
        QTest::newRow("float") << "<float value=\"0.25\"/>" << t << 0.25;
        QTest::newRow("int") << "<int value=\"1\"/>" << t << 1.0;
        QTest::newRow("parameter of a parameter") << "<parameter name=\"Twice\"/>" << t << 2e-4;
        // 0.1 + (0.5 - 0.3) + 1/4 gives 0.55, which also checks that <div> of a float by an int
        // yields a fraction.
        QTest::newRow("add, sub, div")
            << "<add><float value=\"0.1\"/><sub><float value=\"0.5\"/><float value=\"0.3\"/>"
               "</sub><div><float value=\"1\"/><int value=\"4\"/></div></add>"
            << t << 0.1 + (0.5 - 0.3) + 0.25;
        // The negation of -0.5 gives 0.5, which lies within 0..1, so the probability check passes.
        QTest::newRow("neg") << "<neg><float value=\"-0.5\"/></neg>" << t << 0.5;
        // 1 - exp(-1e-4 * 8760) = 1 - exp(-0.876); expm1 keeps the expected value precise for
        // small exponents.
        QTest::newRow("exponential with the mission time")
            << "<exponential><parameter name=\"Lambda\"/><system-mission-time/></exponential>" << t
            << -std::expm1(-1e-4 * t);
        QTest::newRow("another mission time")
            << "<exponential><parameter name=\"Lambda\"/><system-mission-time/></exponential>"
            << 100.0 << -std::expm1(-1e-4 * 100.0);
        // 1e-4 times a mission time of 24 gives 24e-4, so the mission time also works outside
        // <exponential>.
        QTest::newRow("mul with the mission time")
            << "<mul><parameter name=\"Lambda\"/><system-mission-time/></mul>" << 24.0 << 24e-4;
        // The arguments are gamma 0.01, lambda 1e-3, mu 0.1 and time 10, and lambda + mu = 0.101;
        // the expected value is (lambda - (lambda - gamma * 0.101) * e^(-0.101 * 10)) / 0.101.
        QTest::newRow("GLM")
            << "<GLM><float value=\"0.01\"/><float value=\"1e-3\"/><float value=\"0.1\"/>"
               "<float value=\"10\"/></GLM>"
            << t << (1e-3 - (1e-3 - 0.01 * 0.101) * std::exp(-0.101 * 10)) / 0.101;
        // With alpha 1000, beta 2, t0 0 and time 100, ((100 - 0) / 1000)^2 = 0.01, which gives 1 -
        // exp(-0.01).
        QTest::newRow("Weibull")
            << "<Weibull><float value=\"1000\"/><float value=\"2\"/><float value=\"0\"/>"
               "<float value=\"100\"/></Weibull>"
            << t << -std::expm1(-0.01);
        // A deviate contributes its mean as the point value: 3e-3 here, with error factor 10 and
        // level 0.95 not moving it.
        QTest::newRow("lognormal deviate of mean and error factor")
            << "<lognormal-deviate><float value=\"3e-3\"/><float value=\"10\"/>"
               "<float value=\"0.95\"/></lognormal-deviate>"
            << t << 3e-3;
        // The uniform deviate between 0.1 and 0.3 gives its middle, 0.2.
        QTest::newRow("uniform deviate") << "<uniform-deviate><float value=\"0.1\"/>"
                                            "<float value=\"0.3\"/></uniform-deviate>"
                                         << t << 0.2;
        // The square root of 0.25 is 0.5, and 0.5 cubed is 0.125.
        QTest::newRow("pow and sqrt")
            << "<pow><sqrt><float value=\"0.25\"/></sqrt><int value=\"3\"/></pow>" << t << 0.125;
        // The bins span 0..0.1 with weight 1 and 0.1..0.5 with weight 3, so their middles are 0.05
        // and 0.3, and (0.05 * 1 + 0.3 * 3) / 4 = 0.2375.
        QTest::newRow("histogram's weighted middles")
            << "<histogram><float value=\"0\"/><bin><float value=\"0.1\"/><float value=\"1\"/>"
               "</bin><bin><float value=\"0.5\"/><float value=\"3\"/></bin></histogram>"
            << t << 0.2375;
        // The first case is false; the second compares 8760 > 10, which holds, so 0.2 is taken and
        // the default 0.9 is not.
        QTest::newRow("switch's first case that holds")
            << "<switch><case><bool value=\"false\"/><float value=\"0.3\"/></case><case><gt>"
               "<system-mission-time/><float value=\"10\"/></gt><float value=\"0.2\"/></case>"
               "<float value=\"0.9\"/></switch>"
            << t << 0.2;
        QTest::newRow("switch's value of no case")
            << "<switch><case><bool value=\"false\"/><float value=\"0.3\"/></case><float "
               "value=\"0.9\"/></switch>"
            << t << 0.9;
        // Tested at 50, 150, 250...: before the first test, at a test (the value just before
        // it) and between tests, as SCRAM gives them.
        const QString periodic = "<periodic-test><float value=\"1e-3\"/><float value=\"100\"/>"
                                 "<float value=\"50\"/><float value=\"%1\"/></periodic-test>";
        // Lambda is 1e-3, the interval is 100 and the first test is at 50; at time 5 no test has
        // happened yet, so the value is 1 - exp(-1e-3 * 5).
        QTest::newRow("periodic test before the first")
            << periodic.arg(5) << t << -std::expm1(-5e-3);
        // At 150 a test is taking place, and the value is the one just before it: 100 hours since
        // the test at 50 give 1 - exp(-0.1).
        QTest::newRow("periodic test at a test") << periodic.arg(150) << t << -std::expm1(-0.1);
        // At 260 the last test was at 250, so 10 hours give 1 - exp(-0.01).
        QTest::newRow("periodic test between tests")
            << periodic.arg(260) << t << -std::expm1(-0.01);
        // 8760 > 100, so the then-branch 0.3 is taken.
        QTest::newRow("ite") << "<ite><gt><system-mission-time/><int value=\"100\"/></gt>"
                                "<float value=\"0.3\"/><float value=\"0.4\"/></ite>"
                             << t << 0.3;
    }
    void expression()
    {
        QFETCH(QString, expression);
        QFETCH(double, missionTime);
        QFETCH(double, expected);
        // -1 is outside 0..1, so a read that left p unset cannot pass by chance.
        double p = -1.0;
        QString error;
        QVERIFY2(Probability(expression, missionTime, p, error), qPrintable(error));
        // For expected values up to 1 this is an absolute bound of 1e-15; above 1 it becomes
        // relative. On failure the actual value is printed with 17 digits.
        QVERIFY2(std::abs(p - expected) <= 1e-15 * std::max(1.0, expected),
                 qPrintable(QString::number(p, 'g', 17)));
    }

    // What the reader does not take is refused with the element, the file and the line.
    void refused_data()
    {
        QTest::addColumn<QString>("inTree");
        QTest::addColumn<QString>("topLevel");
        QTest::addColumn<QString>("where");
        QTest::newRow("alignment") << ""
                                   << "<define-alignment name=\"M\"><define-phase name=\"P\" "
                                      "time-fraction=\"1\"/></define-alignment>"
                                   << "<define-alignment> in f.xml, line 7";
        QTest::newRow("substitution") << ""
                                      << "<define-substitution name=\"S\"/>"
                                      << "<define-substitution> in f.xml, line 7";
        // A gate is refused inside <model-data> even though the same element is accepted inside a
        // fault tree.
        QTest::newRow("gate in model data") << ""
                                            << "<model-data><define-gate name=\"G\"><basic-event "
                                               "name=\"A\"/></define-gate></model-data>"
                                            << "<define-gate> in f.xml, line 7";
        // An expression element where a formula is expected is refused at that element, <float>,
        // and not at its gate.
        QTest::newRow("formula of an expression")
            << "<define-gate name=\"G\"><and><basic-event name=\"A\"/><float "
               "value=\"1\"/></and></define-gate>"
            << ""
            << "<float> in f.xml, line 5";
        QTest::newRow("extern function") << ""
                                         << "<define-extern-function name=\"F\"/>"
                                         << "<define-extern-function> in f.xml, line 7";
    }
    void refused()
    {
        QFETCH(QString, inTree);
        QFETCH(QString, topLevel);
        QFETCH(QString, where);
        CMefModelReader reader;
        // Each row puts its XML inside the one document named f.xml.
        QVERIFY(!reader.ReadTexts({{QStringLiteral("f.xml"), Document(inTree, topLevel)}}));
        // The message is compared in full, not by containment, so its wording and punctuation are
        // pinned.
        QCOMPARE(reader.Error(), where + QStringLiteral(" is not supported."));
    }

    // Models that cannot be read are refused with what is wrong and where.
    void faults_data()
    {
        QTest::addColumn<QString>("inTree");
        QTest::addColumn<QString>("message");
        // An untyped <event> reference to a name that nothing defines fails at the reference's
        // line.
        QTest::newRow("undefined event")
            << "<define-gate name=\"G\"><and><basic-event name=\"A\"/><event "
               "name=\"Z\"/></and></define-gate>"
            << "<event> in f.xml, line 5 names Z, which is not defined.";
        QTest::newRow("defined twice")
            << "<define-basic-event name=\"A\"><float value=\"0.5\"/></define-basic-event>"
            << "<define-basic-event> in f.xml, line 8 defines A again, first defined in f.xml, "
               "line 5";
        QTest::newRow("gate and event of one name")
            << "<define-gate name=\"B\"><basic-event name=\"A\"/></define-gate>"
            << "<define-basic-event> in f.xml, line 8 defines B again, first defined in f.xml, "
               "line 5";
        // A is a basic event, so naming it with <gate> is refused even though the name exists.
        QTest::newRow("reference of the wrong type")
            << "<define-gate name=\"G\"><and><gate name=\"A\"/><basic-event "
               "name=\"B\"/></and></define-gate>"
            << "<gate> in f.xml, line 5 names A as a gate, but it is a basic event.";
        QTest::newRow("no probability")
            << "<define-basic-event name=\"X\"/>"
            << "<define-basic-event> in f.xml, line 5 has no probability.";
        // Only part of the message is checked, so the text around the value can change without
        // breaking this row.
        QTest::newRow("probability above one")
            << "<define-basic-event name=\"X\"><float value=\"1.5\"/></define-basic-event>"
            << "the probability of X is 1.5, not one of 0..1";
        // P and Q refer to each other, so evaluating X through P would never end; the reader must
        // detect the cycle.
        QTest::newRow("parameter cycle")
            << "<define-parameter name=\"P\"><parameter name=\"Q\"/></define-parameter>"
               "<define-parameter name=\"Q\"><parameter name=\"P\"/></define-parameter>"
               "<define-basic-event name=\"X\"><parameter name=\"P\"/></define-basic-event>"
            << "depends on itself";
        QTest::newRow("undefined parameter")
            << "<define-basic-event name=\"X\"><parameter name=\"P\"/></define-basic-event>"
            << "<parameter> in f.xml, line 5 names the parameter P, which is not defined.";
        QTest::newRow("two formulas")
            << "<define-gate name=\"G\"><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/></define-gate>"
            << "<define-gate> in f.xml, line 5 has more than one formula.";
        QTest::newRow("atleast without min")
            << "<define-gate name=\"G\"><atleast><basic-event name=\"A\"/><basic-event "
               "name=\"B\"/></atleast></define-gate>"
            << "<atleast> in f.xml, line 5 needs a whole number as its min.";
        QTest::newRow("not of two") << "<define-gate name=\"G\"><not><basic-event "
                                       "name=\"A\"/><basic-event name=\"B\"/></not></define-gate>"
                                    << "<not> in f.xml, line 5: <not> takes one input.";
        // G takes H and H takes G, so neither could be a top and the gates form a loop.
        QTest::newRow("gates in a ring")
            << "<define-gate name=\"G\"><and><gate name=\"H\"/><basic-event "
               "name=\"A\"/></and></define-gate>"
               "<define-gate name=\"H\"><or><gate name=\"G\"/><basic-event "
               "name=\"B\"/></or></define-gate>"
            << "is an input of itself";
        QTest::newRow("malformed") << "<define-gate name=\"G\">"
                                   << "f.xml, line 6: the file is not well-formed XML";
        QTest::newRow("common-cause group without members")
            << "<define-CCF-group name=\"G\" model=\"beta-factor\"/>"
            << "<define-CCF-group> in f.xml, line 5 has no members.";
        // The group has three members, C1 to C3, with a distribution of 0.01; %1 is the model and
        // %2 the factors.
        const QString group = QStringLiteral(
            "<define-CCF-group name=\"G\" model=\"%1\"><members><basic-event name=\"C1\"/>"
            "<basic-event name=\"C2\"/><basic-event name=\"C3\"/></members><distribution>"
            "<float value=\"0.01\"/></distribution><factors>%2</factors></define-CCF-group>");
        QTest::newRow("common-cause model unknown")
            << group.arg("gamma-factor", "<factor><float value=\"0.1\"/></factor>")
            << "has the model \"gamma-factor\", none of beta-factor, MGL, alpha-factor and "
               "phi-factor.";
        // In a group of three members a level-4 factor is out of range.
        QTest::newRow("factor above the group's size")
            << group.arg("MGL", "<factor level=\"4\"><float value=\"0.1\"/></factor>")
            << "<define-CCF-group> in f.xml, line 5: a factor of level 4 does not fit a group of "
               "3 members.";
        // The phi factors 0.5 and 0.2 add up to 0.7, so the sum is checked against 1.
        QTest::newRow("phi factors not adding up to one")
            << group.arg("phi-factor", "<factor><float value=\"0.5\"/></factor><factor><float "
                                       "value=\"0.2\"/></factor>")
            << "the phi factors add up to 0.7, not 1.";
        // The beta-factor's single factor counts as level 2.
        QTest::newRow("factor outside 0..1")
            << group.arg("beta-factor", "<factor><float value=\"1.5\"/></factor>")
            << "the factor of level 2 is 1.5, not one of 0..1.";
        QTest::newRow("member defined as a basic event too")
            << group.arg("beta-factor", "<factor><float value=\"0.1\"/></factor>") +
                   "<define-basic-event name=\"C2\"><float value=\"0.5\"/></define-basic-event>"
            << "<define-basic-event> in f.xml, line 5 defines C2 again";
        // The row gives five arguments where the accepted form takes four.
        QTest::newRow("periodic test of five arguments")
            << "<define-basic-event name=\"X\"><periodic-test><float value=\"1e-3\"/><float "
               "value=\"0.1\"/><float value=\"100\"/><float value=\"50\"/><float "
               "value=\"10\"/></periodic-test></define-basic-event>"
            << "<periodic-test> in f.xml, line 5 is not supported with 5 arguments, only with 4.";
        // A house event accepts only a boolean, so <float> is refused even though its value is 1.
        QTest::newRow("house event of a number")
            << "<define-house-event name=\"H\"><float value=\"1\"/></define-house-event>"
            << "<float> in f.xml, line 5: a house event is true or false.";
    }
    void faults()
    {
        QFETCH(QString, inTree);
        QFETCH(QString, message);
        CMefModelReader reader;
        QVERIFY(!reader.ReadTexts({{QStringLiteral("f.xml"), Document(inTree)}}));
        // Only the row's fragment has to appear in the message, so the file and line of a second
        // definition may follow it.
        QVERIFY2(reader.Error().contains(message), qPrintable(reader.Error()));
    }

    // What the writer makes reads back with a top for every tree: a tree whose top is an input
    // of another, and one that shares another's top (which a stored model may do).
    void writtenTreesReadBackWithTheirTops()
    {
        CMefModelReader first;
        QVERIFY2(first.ReadTexts(
                     {{QStringLiteral("t.xml"),
                       Document(QString(),
                                QStringLiteral("<define-fault-tree name=\"U\">"
                                               "<define-gate name=\"Both\"><and><gate "
                                               "name=\"Top\"/><basic-event name=\"A\"/>"
                                               "</and></define-gate></define-fault-tree>"))}}),
                 qPrintable(first.Error()));
        // The copy lets the model be changed before writing without touching the first reader.
        CFaultTreeModel model = first.Model();
        QCOMPARE(model.Trees.size(), size_t(2));
        // Again copies T, TopGate included, so two trees point at the same gate.
        CFaultTree shared = model.Trees[0];
        shared.Name = QStringLiteral("Again");
        model.Trees.push_back(shared);

        CMefModelReader again;
        // The writer's output is read back as w.xml, and it must be accepted just as the
        // hand-written text was.
        QVERIFY2(again.ReadTexts({{QStringLiteral("w.xml"), CMefFaultTreeWriter::Write(model)}}),
                 qPrintable(again.Error()));
        const CFaultTreeModel& read = again.Model();
        QCOMPARE(read.Trees.size(), size_t(3));
        QStringList tops;
        for (const CFaultTree& tree : read.Trees)
        {
            // A negative TopGate means the tree has no top; the cast below depends on this check.
            QVERIFY2(tree.TopGate >= 0, qPrintable(tree.Name));
            tops << tree.Name + u':' + read.Gates[size_t(tree.TopGate)].Name;
        }
        // The shared top comes back as a new gate named after the tree with "-top", while T and U
        // keep their own tops.
        QCOMPARE(tops, QStringList({"T:Top", "U:Both", "Again:Again-top"}));
        // The pass-on gate is the shared top again.
        const CFaultTreeGate& passOn = read.Gates[size_t(read.Trees[2].TopGate)];
        QCOMPARE(passOn.Inputs.size(), size_t(1));
        // The new gate's single input is T's top, so Again still computes the same event.
        QCOMPARE(passOn.Inputs[0].Index, read.Trees[0].TopGate);
    }

    void notMef()
    {
        CMefModelReader reader;
        // The root element is what decides whether the text is MEF at all.
        QVERIFY(!reader.ReadTexts({{QStringLiteral("f.xml"), "<html/>"}}));
        QCOMPARE(reader.Error(),
                 QStringLiteral("f.xml is no Open-PSA MEF file: its root is <html>."));
    }

    // Nesting is bounded before anything gives the elements meaning.
    void tooDeep()
    {
        QByteArray formula;
        for (int i = 0; i < 300; ++i)
            formula += "<not>";
        formula += "<basic-event name=\"A\"/>";
        for (int i = 0; i < 300; ++i)
            formula += "</not>";
        CMefModelReader reader;
        QVERIFY(
            !reader.ReadTexts({{QStringLiteral("f.xml"),
                                Document(QStringLiteral("<define-gate name=\"G\">%1</define-gate>")
                                             .arg(QString::fromLatin1(formula)))}}));
        // The message only has to start with this text, so the depth limit it then states is not
        // pinned.
        QVERIFY2(
            reader.Error().startsWith(QStringLiteral("f.xml, line 5: <not> is nested more than")),
            qPrintable(reader.Error()));
    }

    // Private names belong to their tree: two trees may each have their own.
    void privateNames()
    {
        // Each tree defines its own private V, with probabilities 0.1 and 0.3, while Shared is
        // defined once in the model data.
        const QByteArray text = R"(<opsa-mef>
<define-fault-tree name="T1">
  <define-gate name="Top1"><and><basic-event name="V"/><basic-event name="Shared"/></and></define-gate>
  <define-basic-event name="V" role="private"><float value="0.1"/></define-basic-event>
</define-fault-tree>
<define-fault-tree name="T2">
  <define-gate name="Top2"><or><basic-event name="V"/><basic-event name="Shared"/></or></define-gate>
  <define-basic-event name="V" role="private"><float value="0.3"/></define-basic-event>
</define-fault-tree>
<model-data><define-basic-event name="Shared"><float value="0.5"/></define-basic-event></model-data>
</opsa-mef>)";
        CMefModelReader reader;
        QVERIFY2(reader.ReadTexts({{QStringLiteral("p.xml"), text}}), qPrintable(reader.Error()));
        const CFaultTreeModel& model = reader.Model();
        QCOMPARE(model.Trees.size(), size_t(2));
        const auto firstInput = [&](int tree)
        {
            const CFaultTreeGate& top = model.Gates[model.Trees[tree].TopGate];
            return model.BasicEvents[top.Inputs[0].Index];
        };
        // A private name is stored with its tree's name in front, which keeps the two V events
        // apart.
        QCOMPARE(firstInput(0).Name, QStringLiteral("T1.V"));
        QCOMPARE(firstInput(0).Value, 0.1);
        // The second tree's V is a separate event with its own value.
        QCOMPARE(firstInput(1).Value, 0.3);
        // The shared event is one event.
        QCOMPARE(model.Gates[model.Trees[0].TopGate].Inputs[1],
                 model.Gates[model.Trees[1].TopGate].Inputs[1]);
    }

    // A tree with two gates no other gate takes has two tops.
    void twoTops()
    {
        CMefModelReader reader;
        QVERIFY(reader.ReadTexts(
            {{QStringLiteral("f.xml"),
              Document(QStringLiteral("<define-gate name=\"Other\"><and><basic-event name=\"A\"/>"
                                      "<basic-event name=\"B\"/></and></define-gate>"))}}));
        // No gate takes Other as an input, so it becomes a second top, and tree T is split into
        // two trees.
        QCOMPARE(reader.Model().Trees.size(), size_t(2));
        // The split trees are named after their top gates, Top and Other, not after T.
        QCOMPARE(reader.Model().Trees[0].Name, QStringLiteral("Top"));
        QCOMPARE(reader.Model().Trees[1].Name, QStringLiteral("Other"));
    }
};

// The runner starts no GUI, and the moc include is needed because the test class is declared in
// this .cpp file.
QTEST_GUILESS_MAIN(TestMefModelReader)
#include "tst_MefModelReader.moc"
