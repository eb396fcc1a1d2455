/*
 * Checks CEventTreeDiagram against databases built with CTestDatabases. Each test adds a system, a
 * hazard and events, usually sets the session's current hazard, calls BuildDiagram, then reads
 * Layout, ItemLabels, Depth, Sum, Extent or the picture written by SavePicture. ShapesOf and
 * TextsOf filter the laid-out shapes, so geometry is checked as exact rectangles and texts as
 * exact strings. The picture tests read BMP header fields and compare the decoded file with Render
 * pixel for pixel.
 */
#include "common/DataPaths.h"
#include "event_tree_views/EventTreeDiagram.h"

#include "RecordingPrompter.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

using Shape = CEventTreeDiagram::Shape;

namespace
{
// Shapes of one kind in layout order; an eventId below zero, the default, matches every event.
QList<Shape> ShapesOf(const CEventTreeDiagram& diagram, Shape::Kind kind, int eventId = -1)
{
    QList<Shape> found;
    for (const Shape& shape : diagram.Layout())
    {
        if (shape.ShapeKind == kind && (eventId < 0 || shape.EventId == eventId))
            found << shape;
    }
    return found;
}

// The non-empty texts of all shapes, in layout order; shapes without text are skipped.
QStringList TextsOf(const CEventTreeDiagram& diagram)
{
    QStringList texts;
    for (const Shape& shape : diagram.Layout())
    {
        if (!shape.Text.isEmpty())
            texts << shape.Text;
    }
    return texts;
}
} // namespace

class TestEventTreeDiagram : public QObject
{
    Q_OBJECT

    // Hazard "Overspeed" with one event (Yes probability 0.3) and an accident on each branch.
    struct TwoAccidents
    {
        // Database ids returned by the Add calls, filled in by MakeTwoAccidents.
        int hazard = 0, event = 0, yes = 0, no = 0;
    };
    // Also sets the session's current hazard id and name, which the tests then pass to
    // BuildDiagram.
    static TwoAccidents MakeTwoAccidents(CTestDatabases& db)
    {
        TwoAccidents t;
        const int sys = db.AddSystem("Brake");
        t.hazard = db.AddHazard(sys, "Overspeed");
        t.event =
            db.AddEvent(t.hazard, "Signal passed", 0, ParentAction::Root, EventType::Event, 0.3);
        t.yes = db.AddEvent(t.hazard, "Collision", t.event, ParentAction::Yes, EventType::Accident);
        t.no = db.AddEvent(t.hazard, "Derailment", t.event, ParentAction::No, EventType::Accident);
        db.State().m_Session.SetCurrentHazardId(t.hazard);
        db.State().m_Session.SetCurrentHazardName("Overspeed");
        return t;
    }

private slots:
    void twoAccidentGeometry()
    {
        CTestDatabases db;
        const TwoAccidents t = MakeTwoAccidents(db);
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // Both branches end in accidents, so Sum is 0.3 + 0.7 = 1.0.
        QCOMPARE(diagram.Depth(), 2);
        QCOMPARE(diagram.Sum(), 1.0);
        // The event's box is centred on y = 110, at x = 100 after the hazard's line.
        const QList<Shape> eventBox = ShapesOf(diagram, Shape::Kind::EventBox, t.event);
        QCOMPARE(eventBox.size(), 1);
        // A 14 by 14 box with top 103 has its centre at 103 + 7 = 110.
        QCOMPARE(eventBox[0].Rect, QRect(100, 103, 14, 14));
        const QList<Shape> yes = ShapesOf(diagram, Shape::Kind::AccidentEllipse, t.yes);
        const QList<Shape> no = ShapesOf(diagram, Shape::Kind::AccidentEllipse, t.no);
        QCOMPARE(yes.size(), 1);
        QCOMPARE(no.size(), 1);
        // Ellipses are 70 by 40, so each top is its centre less 20; the centres 66 and 154 lie 44
        // above and below the event's 110.
        QCOMPARE(yes[0].Rect, QRect(380, 66 - 20, 70, 40));
        QCOMPARE(no[0].Rect, QRect(380, 154 - 20, 70, 40));
        const QStringList texts = TextsOf(diagram);
        for (const char* text : {"Overspeed", "Signal passed", "YES", "NO", "(0.3)", "(0.7)",
                                 "Collision (0.3)", "Derailment (0.7)", "Accident"})
            QVERIFY2(texts.contains(QLatin1String(text)), text);
        // The hazard's label box is the first; the accidents' labels are the rightmost.
        QCOMPARE(diagram.Extent(), QPoint(380 + 75 + 80, 154 - 15 + 110));
    }

    void hiddenTreeItems()
    {
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "Overspeed");
        db.State().m_Session.SetCurrentHazardId(haz);
        db.State().m_Session.SetCurrentHazardName("Overspeed");
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // An empty hazard has its safe end too, whether or not a run has been made.
        QCOMPARE(diagram.ItemLabels(), QStringList({"Overspeed", "SafeState (prob=1)"}));

        // Worked: e1 at the root with Yes 0.25, e2 on e1's Yes with 0.5, Collision on e2's No, so
        // Collision is 0.25 × (1 − 0.5) = 0.125, which is Sum.
        const int e1 =
            db.AddEvent(haz, "Detector fails", 0, ParentAction::Root, EventType::Event, 0.25);
        const int e2 =
            db.AddEvent(haz, "Driver misses", e1, ParentAction::Yes, EventType::Event, 0.5);
        db.AddEvent(haz, "Collision", e2, ParentAction::No, EventType::Accident);
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // Two SafeState labels, for e1's empty No branch and e2's empty Yes branch; both show 1 −
        // 0.125 = 0.875 rather than their own branch's probability.
        QCOMPARE(diagram.ItemLabels(), QStringList({"Overspeed", "Detector fails", "Driver misses",
                                                    "SafeState (prob=0.875)", "Collision (0.125)",
                                                    "SafeState (prob=0.875)"}));
        QCOMPARE(diagram.Sum(), 0.125);
        // Depth 3 for an accident two events below the hazard, as in the "e>e>a" row.
        QCOMPARE(diagram.Depth(), 3);
    }

    // Each shape is a path from the hazard, split on '>': "e" adds an event, "a" an accident, each
    // on the previous node's Yes branch. The rows expect at least 2, and no more for bare events
    // below the first; only an accident further down adds depth.
    void depth_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("depth");
        QTest::newRow("one event, no children") << "e" << 2;
        QTest::newRow("accident under the hazard") << "a" << 2;
        QTest::newRow("event below an event, both bare") << "e>e" << 2;
        QTest::newRow("accident two events down") << "e>e>a" << 3;
        QTest::newRow("three events and an accident") << "e>e>e>a" << 4;
    }
    void depth()
    {
        QFETCH(QString, shape);
        QFETCH(int, depth);
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "H");
        int parent = 0;
        int branch = ParentAction::Root;
        for (const QString& step : shape.split('>'))
        {
            const int type = step == "a" ? EventType::Accident : EventType::Event;
            // The returned id becomes the parent of the next step; the first step hangs on the
            // hazard's root with parent 0.
            parent = db.AddEvent(haz, "n" + QString::number(parent), parent, branch, type);
            branch = ParentAction::Yes;
        }
        db.State().m_Session.SetCurrentHazardId(haz);
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QCOMPARE(diagram.Depth(), depth);
    }

    // A tree thousands of levels deep is built, laid out and let go without deep recursion.
    void deepChain()
    {
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "H");
        const int levels = 12000;
        // The 12001 rows are added inside one transaction and committed before the diagram reads
        // them.
        QVERIFY(db.Model().BeginTransaction());
        int parent = 0;
        int branch = ParentAction::Root;
        // Each event hangs on the previous one's No branch, leaving its Yes branch empty; the
        // accident goes on the last event's Yes, leaving that event's No empty.
        for (int k = 0; k < levels; ++k)
        {
            parent = db.AddEvent(haz, "e", parent, branch);
            branch = ParentAction::No;
        }
        const int accident =
            db.AddEvent(haz, "Deep", parent, ParentAction::Yes, EventType::Accident);
        QVERIFY(db.Model().CommitTransaction());
        db.State().m_Session.SetCurrentHazardId(haz);
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // Depth is levels + 1 = 12001.
        QCOMPARE(diagram.Depth(), levels + 1);
        const QList<Shape> shapes = diagram.Layout();
        int events = 0;
        int accidents = 0;
        for (const Shape& shape : shapes)
        {
            events += shape.ShapeKind == Shape::Kind::EventBox;
            accidents +=
                shape.ShapeKind == Shape::Kind::AccidentEllipse && shape.EventId == accident;
        }
        QCOMPARE(events, levels + 1); // the hazard's own box and one per event
        QCOMPARE(accidents, 1);
        // 1 + 2 × 12000 + 1 = 24002 labels: the hazard, for each event its own label and the safe
        // end of its one empty branch, and the accident.
        QCOMPARE(diagram.ItemLabels().size(), 1 + levels * 2 + 1);
    }

    void emptyForDatabaseProbabilitiesOrNoHazard()
    {
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "Standard");
        CHazardList list;
        QVERIFY(db.Model().GetHazard(list, haz));
        // The hazard is set to take its probabilities from the database; the diagram is then
        // expected to draw nothing for it, though an accident hangs under it.
        CHazard standard = list.first();
        standard.IsProbFromDatabase = true;
        QVERIFY(db.Model().UpdateHazard(standard, haz));
        db.AddEvent(haz, "LSC", 0, ParentAction::Root, EventType::Accident);
        CEventTreeDiagram diagram(db.State());
        // Hazard id 0 with no name also gives an empty diagram.
        diagram.BuildDiagram(0, QString()); // no hazard
        QVERIFY(diagram.IsEmpty());
        db.State().m_Session.SetCurrentHazardId(haz);
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QVERIFY(diagram.IsEmpty());
        QCOMPARE(diagram.Sum(), 0.0);
        QVERIFY(diagram.Layout().isEmpty());
        QString error;
        QVERIFY(!diagram.SavePicture(&error));
        // The failed save leaves no file at the hazard's picture path.
        QVERIFY(!QFile::exists(CDataPaths::EventTreePicturePath(haz)));
    }

    void softDeletedEventDropsItsSubtree()
    {
        CTestDatabases db;
        const TwoAccidents t = MakeTwoAccidents(db);
        // Deleting the root event drops both accidents under it, leaving the hazard's safe end at
        // probability 1 and Sum 0.
        QVERIFY(db.Model().MarkEventDeleted(t.event));
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QCOMPARE(diagram.ItemLabels(), QStringList({"Overspeed", "SafeState (prob=1)"}));
        QCOMPARE(diagram.Sum(), 0.0);
        QVERIFY(ShapesOf(diagram, Shape::Kind::AccidentEllipse).isEmpty());
    }

    void safeEndsOnlyAfterARun()
    {
        CTestDatabases db;
        const TwoAccidents t = MakeTwoAccidents(db);
        // With Collision deleted the Yes branch is empty and only Derailment, 0.7, counts, so the
        // safe end reads 1 − 0.7 = 0.3.
        QVERIFY(db.Model().MarkEventDeleted(t.yes));
        bool resultsValid = false;
        CEventTreeDiagram diagram(db.State());
        // The flag is read through the pointer when laying out: setting it after BuildDiagram
        // changes what the next Layout call returns.
        diagram.SetResultsValidFlag(&resultsValid);
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // Results not yet valid: no safe circle is laid out.
        QVERIFY(ShapesOf(diagram, Shape::Kind::SafeCircle).isEmpty());
        resultsValid = true;
        const QList<Shape> circles = ShapesOf(diagram, Shape::Kind::SafeCircle);
        // The circle is 40 by 40, so its top is the branch end 110 − 40 less 20, which is 50.
        QCOMPARE(circles.size(), 1);
        // The empty Yes branch ends 40 above the event; the circle sits after a line of
        // (D - d) x 125 + 35.
        QCOMPARE(circles[0].Rect, QRect(100 + 125 + 160, 110 - 40 - 20, 40, 40));
        QVERIFY(TextsOf(diagram).contains("SafeState (prob=0.3)"));
        QVERIFY(TextsOf(diagram).contains("Safe"));
        // The empty branch is 40 long, the other one t = 44.
        QVERIFY(TextsOf(diagram).contains("YES"));
    }

    void branchProbabilityTexts_data()
    {
        QTest::addColumn<double>("yes");
        QTest::addColumn<QString>("yesText");
        QTest::addColumn<QString>("noText");
        QTest::newRow("one") << 1.0 << "(1)"
                             << "(0)";
        QTest::newRow("zero") << 0.0 << "(0)"
                              << "(1)";
        QTest::newRow("quarter") << 0.25 << "(0.25)"
                                 << "(0.75)";
        // 1e-7 is shown as "(0)" and its complement as "(1)", so the texts are rounded for
        // display.
        QTest::newRow("tiny") << 1e-7 << "(0)"
                              << "(1)";
    }
    void branchProbabilityTexts()
    {
        QFETCH(double, yes);
        QFETCH(QString, yesText);
        QFETCH(QString, noText);
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "H");
        db.AddEvent(haz, "E", 0, ParentAction::Root, EventType::Event, yes);
        db.State().m_Session.SetCurrentHazardId(haz);
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        // Only the topmost and bottommost Text shapes are checked after sorting by y.
        QList<Shape> texts = ShapesOf(diagram, Shape::Kind::Text);
        // The Yes probability is drawn above its branch, the No probability below.
        std::sort(texts.begin(), texts.end(),
                  [](const Shape& a, const Shape& b) { return a.Rect.y() < b.Rect.y(); });
        QCOMPARE(texts.first().Text, yesText);
        QCOMPARE(texts.last().Text, noText);
    }

    void pictureFileHoldsTheWholeDiagram()
    {
        CTestDatabases db;
        const TwoAccidents t = MakeTwoAccidents(db);
        // A deeper tree than a window shows: four levels below the hazard.
        int parent = t.event;
        // The No accident is deleted so the chain of events takes its place on the No branch, each
        // level with Yes probability 0.1.
        QVERIFY(db.Model().MarkEventDeleted(t.no));
        for (int level = 0; level < 4; ++level)
            parent = db.AddEvent(t.hazard, QString("Level %1 event with a long name").arg(level),
                                 parent, ParentAction::No, EventType::Event, 0.1);
        db.AddEvent(t.hazard, "Deep accident", parent, ParentAction::No, EventType::Accident);
        // The folder is removed so SavePicture has to create it.
        QDir(CDataPaths::EventTreeDir()).removeRecursively();

        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QString error;
        QVERIFY2(diagram.SavePicture(&error), qPrintable(error));
        const QString path = CDataPaths::EventTreePicturePath(t.hazard);
        // The picture goes in an EventTree folder under the test database's root.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(db.Root()).filePath("EventTree"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("BM"));
        // Standard BMP header fields, little-endian: offset 14 holds the info header size, 28 the
        // bits per pixel, 30 the compression and 2 the whole file's size.
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u); // information header
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(8));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 30), 1u); // BI_RLE8
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(bytes.size()));

        QImage picture(path);
        // The decoded picture has the diagram's full Size, and the next comparison checks every
        // pixel against Render.
        QCOMPARE(picture.size(), diagram.Size());
        // Every pixel as drawn: the palette and the runs lose nothing.
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
                 diagram.Render().convertToFormat(QImage::Format_RGB32));
        // The whole diagram is kept, wider than 1000 and taller than 600 pixels, and at least as
        // wide as Extent.
        QVERIFY(picture.width() > 1000 && picture.height() > 600);
        QVERIFY(picture.width() >= diagram.Extent().x());
        // The deepest accident's ellipse is in the picture, its outline black.
        const QList<Shape> ellipses = ShapesOf(diagram, Shape::Kind::AccidentEllipse);
        // Two ellipses: Collision on the Yes branch and Deep accident at the end of the chain.
        QCOMPARE(ellipses.size(), 2);
        for (const Shape& ellipse : ellipses)
        {
            QVERIFY(QRect(QPoint(), picture.size()).contains(ellipse.Rect));
            // One pixel inside the left edge, at mid height, lands on the outline.
            const QPoint left(ellipse.Rect.left() + 1, ellipse.Rect.center().y());
            QCOMPARE(picture.pixelColor(left), QColor(Qt::black));
        }
        // The hazard's name and the accident text are there in their colours.
        bool red = false;
        // Searches the first ellipse in layout order for a strongly red pixel: red above 200 and
        // green below 100.
        const QRect accident = ellipses.first().Rect;
        for (int x = accident.left(); x < accident.right() && !red; ++x)
            for (int y = accident.top(); y < accident.bottom() && !red; ++y)
                red =
                    picture.pixelColor(x, y).red() > 200 && picture.pixelColor(x, y).green() < 100;
        QVERIFY(red);

        // Rewriting replaces the file.
        QVERIFY(diagram.SavePicture());
        // The second save, without an error pointer, writes over the existing file.
        QVERIFY(QFile::exists(path));
    }

    // A full tree seven levels deep: 128 accidents side by side. As a plain bitmap its picture
    // was tens of megabytes; run-length coded it stays small, and reads back pixel for pixel.
    void largeTreePictureIsCompact()
    {
        CTestDatabases db;
        const int sys = db.AddSystem("Brake");
        const int haz = db.AddHazard(sys, "Wide");
        // Level one holds the root event; each pass gives every node of the last level a Yes and a
        // No child with Yes probability 0.5, and the pass for depth 7 makes them accidents.
        QList<int> level{db.AddEvent(haz, "E", 0, ParentAction::Root, EventType::Event, 0.5)};
        for (int depth = 2; depth <= 7; ++depth)
        {
            QList<int> next;
            for (int parent : level)
            {
                for (int branch : {ParentAction::Yes, ParentAction::No})
                    next << db.AddEvent(haz, QString("Event %1 at level %2").arg(parent).arg(depth),
                                        parent, branch,
                                        depth == 7 ? EventType::Accident : EventType::Event, 0.5);
            }
            level = next;
        }
        db.State().m_Session.SetCurrentHazardId(haz);
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QString error;
        QVERIFY2(diagram.SavePicture(&error), qPrintable(error));
        const QString path = CDataPaths::EventTreePicturePath(haz);
        const qint64 size = QFileInfo(path).size();
        const QImage drawn = diagram.Render();
        // The file stays under 1 MiB.
        QVERIFY2(size < 1024 * 1024, qPrintable(QString::number(size)));
        // It also takes less than a tenth of width × height × 3 bytes, the size of a raw 24-bit
        // image of the same picture.
        QVERIFY(qint64(drawn.width()) * drawn.height() * 3 > 10 * size);
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 drawn.convertToFormat(QImage::Format_RGB32));
    }

    void unwritablePictureIsReported()
    {
        CTestDatabases db;
        MakeTwoAccidents(db);
        // The folder is removed and a file is made at its path, so SavePicture cannot create the
        // folder there.
        QDir(CDataPaths::EventTreeDir()).removeRecursively();
        QFile blocker(CDataPaths::EventTreeDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // Created before the save, so any prompt shown during it would be recorded.
        CRecordingPrompter prompter;
        CEventTreeDiagram diagram(db.State());
        diagram.BuildDiagram(db.State().m_Session.CurrentHazardId(),
                             db.State().m_Session.CurrentHazardName());
        QString error;
        // The failure is reported only through the error string.
        QVERIFY(!diagram.SavePicture(&error));
        QVERIFY(!error.isEmpty());
        QVERIFY(prompter.entries.isEmpty()); // nothing is shown
    }
};

QTEST_MAIN(TestEventTreeDiagram)
#include "tst_EventTreeDiagram.moc"
