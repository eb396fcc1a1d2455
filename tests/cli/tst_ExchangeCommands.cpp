#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// quillon export and import on the demo model: the round trip, and the exit statuses.
class TestExchangeCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Dir;
    const QString m_Name = QStringLiteral("Onboard Braking and Train Separation Protection");

    struct Outcome
    {
        int exitCode = -1;
        QByteArray out;
        QString err;
    };
    Outcome Quillon(const QString& data, const QStringList& args)
    {
        QProcess process;
        process.start(QUILLON_BINARY_DIR "/src/quillon", QStringList{"--data", data} + args);
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString Path(const QString& name) const { return m_Dir.filePath(name); }

    // The run's lists without the version column, which an import renumbers.
    static QString WithoutVersions(const QByteArray& run)
    {
        QStringList lines = QString::fromUtf8(run).split('\n');
        for (QString& line : lines)
        {
            QStringList cells = line.split('\t');
            for (QString& cell : cells)
            {
                if (QRegularExpression("^\\d+$").match(cell).hasMatch() && cell.size() == 1)
                    cell = "v";
            }
            line = cells.join('\t');
        }
        return lines.join('\n');
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Dir.isValid());
        QCOMPARE(Quillon(Path("demo"), {"demo"}).exitCode, 0);
        QCOMPARE(Quillon(Path("empty"), {"init"}).exitCode, 0);
    }

    void demoRoundTrips()
    {
        const Outcome exported = Quillon(Path("demo"), {"export", m_Name});
        QCOMPARE(exported.exitCode, 0);
        QVERIFY(exported.out.startsWith("{\n  \"formatVersion\": 2,"));
        QFile file(Path("demo.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(exported.out);
        file.close();

        const Outcome imported = Quillon(Path("empty"), {"import", Path("demo.json")});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out, QByteArray("Imported \"" + m_Name.toUtf8() + "\" as version 1\n"));
        QCOMPARE(
            Quillon(Path("empty"), {"export", m_Name, "--output", Path("again.json")}).exitCode, 0);
        QFile again(Path("again.json"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), exported.out);

        const Outcome original = Quillon(Path("demo"), {"run", m_Name});
        const Outcome copy = Quillon(Path("empty"), {"run", m_Name});
        QCOMPARE(copy.exitCode, 0);
        QVERIFY(original.out.contains("A46 = "));
        QCOMPARE(WithoutVersions(copy.out), WithoutVersions(original.out));
        QCOMPARE(copy.err, original.err);
    }

    void statuses_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused file") << "empty" << QStringList{"import", "bad.json"} << 1
                                      << "message: hazards[0]: rate HR -1 is negative";
        QTest::newRow("missing file")
            << "empty" << QStringList{"import", "none.json"} << 1 << "message: Unable to read";
        QTest::newRow("no database") << "nowhere" << QStringList{"import", "bad.json"} << 2
                                     << "Unable to initialize the database";
        QTest::newRow("no such system")
            << "demo" << QStringList{"export", "Nothing"} << 2 << "No live system \"Nothing\"";
        QTest::newRow("unknown format")
            << "demo" << QStringList{"export", m_Name, "--format", "x"} << 2 << "usage: quillon";
        QTest::newRow("unwritable output")
            << "demo" << QStringList{"export", m_Name, "--output", "/proc/none/x.json"} << 1
            << "Unable to write /proc/none/x.json";
    }
    void statuses()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFile bad(Path("bad.json"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"formatVersion": 1, "system": {"name": "Bad", "aspl": 1},
          "hazards": [{"owner": null, "name": "H", "rate": -1, "duration": 1, "mode": "manual",
                       "tree": null}]})");
        bad.close();
        if (args.size() == 2 && args[0] == "import")
            args[1] = Path(args[1]);
        const QByteArray before = Quillon(Path("empty"), {"systems"}).out;
        const Outcome outcome = Quillon(Path(data), args);
        QCOMPARE(outcome.exitCode, status);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QCOMPARE(Quillon(Path("empty"), {"systems"}).out, before);
    }
};

QTEST_GUILESS_MAIN(TestExchangeCommands)
#include "tst_ExchangeCommands.moc"
