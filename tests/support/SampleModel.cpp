/*
 * Builds the sample model in the test databases and records in a CSampleModel the ids a test needs
 * to find again. Each row is added before any row that names it as a parent, because each Add call
 * returns the id that the next calls take. Deletions are marked only after the rows below them
 * exist. The deleted rows therefore still have children whose own rows are not marked.
 */
#include "SampleModel.h"

#include "TestDatabases.h"

CSampleModel CSampleModel::Build(CTestDatabases& db)
{
    using namespace ParentAction;
    // Acc is the event type given to every leaf that ends in an accident; nodes passed 0 are
    // branch nodes.
    constexpr int Acc = EventType::Accident;
    CSampleModel m;
    m.system = db.AddSystem("Brake", 1);
    // A second version under the same name, marked deleted, so a copy of version 1 has another
    // version beside it to leave alone.
    m.deletedVersion = db.AddSystem("Brake", 2);
    db.Model().MarkSystemDeleted(m.deletedVersion);

    // The name holds an apostrophe and a non-ASCII letter, so a copy must quote and encode it
    // intact.
    m.quotedHazard = db.AddHazard(m.system, QStringLiteral("O'Brien \u00fc"), 2e-6, 1.5);
    const int signal = db.AddEvent(m.quotedHazard, "Signal", 0, Root, 0, 0.25);
    db.AddEvent(m.quotedHazard, "Collision", signal, Yes, Acc, 0.0, 2.0, 1000.0f);
    const int fails = db.AddEvent(m.quotedHazard, "Brake fails", signal, No, 0, 0.125);
    db.AddEvent(m.quotedHazard, "Derail", fails, Yes, Acc, 0.0, 3.0, 500.0f);
    // Two leaves named "Derail" under one parent, one on yes and one on no, so a match by name
    // alone cannot tell them apart.
    db.AddEvent(m.quotedHazard, "Derail", fails, No, Acc, 0.0, 4.0, 250.0f);
    m.removedHazard = db.AddHazard(m.system, "Removed");
    db.AddEvent(m.removedHazard, "R", 0, Root);
    db.Model().MarkHazardDeleted(m.removedHazard);

    m.firstSub = db.AddSystem("Sub", 1, SystemType::Subsystem, m.system);
    m.firstSame = db.AddHazard(m.firstSub, "Same", 1e-5, 2.0);
    const int e1 = db.AddEvent(m.firstSame, "E", 0, Root, 0, 0.5);
    db.AddEvent(m.firstSame, "A1", e1, Yes, Acc, 0.0, 1.0, 10.0f);
    m.function = db.AddSystem("Fn", 1, SystemType::Function, m.firstSub);
    m.h3 = db.AddHazard(m.function, "H3", 3e-7, 4.0);
    const int root = db.AddEvent(m.h3, "Root", 0, Root, 0, 0.75);
    db.AddEvent(m.h3, "Hit", root, Yes, Acc, 0.0, 5.0, 20.0f);
    // Marked deleted after "Lost" is added below it, so "Lost" keeps an unmarked row under a
    // deleted parent.
    m.cutEvent = db.AddEvent(m.h3, "Cut", root, No, 0, 0.5);
    db.AddEvent(m.h3, "Lost", m.cutEvent, Yes, Acc, 0.0, 6.0, 30.0f);
    db.Model().MarkEventDeleted(m.cutEvent);

    // A second subsystem of the same name whose hazard "Same" has a different tree, so copies must
    // keep them apart by id, not by name.
    m.secondSub = db.AddSystem("Sub", 1, SystemType::Subsystem, m.system);
    m.secondSame = db.AddHazard(m.secondSub, "Same", 7e-6, 0.5);
    const int e2 = db.AddEvent(m.secondSame, "E", 0, Root, 0, 0.375);
    db.AddEvent(m.secondSame, "A2", e2, Yes, Acc, 0.0, 8.0, 40.0f);
    const int e3 = db.AddEvent(m.secondSame, "E", e2, No, 0, 0.625);
    db.AddEvent(m.secondSame, "A2", e3, Yes, Acc, 0.0, 9.0, 50.0f);

    // Only the subsystem row is marked deleted; its hazard and event rows stay unmarked.
    m.gone = db.AddSystem("Gone", 1, SystemType::Subsystem, m.system);
    const int hg = db.AddHazard(m.gone, "HG");
    db.AddEvent(hg, "G", 0, Root);
    db.Model().MarkSystemDeleted(m.gone);
    return m;
}
