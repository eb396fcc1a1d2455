#include "QuillonProcess.h"
#include "RecordingPrompter.h"

#include "model_store/ModelDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using CRun = CProgramRun;

CRun Quillon(const QStringList& args)
{
    return CQuillonProcess::Run(args);
}

QStringList Columns(const QString& path, const QString& table)
{
    QStringList names;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cols"));
        db.setDatabaseName(path);
        if (db.open())
        {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            while (q.next())
                names << q.value(1).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cols"));
    return names;
}
// A server that speaks just enough of PostgreSQL's wire protocol for a client to log in and
// set its session up, and closes the connection at the first statement that holds cutAt (in
// any case): a server or network that goes away while the program connects.
class CCuttingServer
{
public:
    explicit CCuttingServer(QByteArray cutAt) : m_CutAt(std::move(cutAt))
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_Listener < 0 ||
            ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_Listener, 4) != 0 ||
            ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~CCuttingServer()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Listener >= 0)
            ::close(m_Listener);
    }
    int Port() const { return m_Port; }

private:
    static bool ReadAll(int fd, char* to, size_t size)
    {
        while (size > 0)
        {
            const ssize_t got = ::read(fd, to, size);
            if (got <= 0)
                return false;
            to += got;
            size -= size_t(got);
        }
        return true;
    }
    static quint32 Number(const char* bytes)
    {
        return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 |
               quint32(quint8(bytes[2])) << 8 | quint32(quint8(bytes[3]));
    }
    // A message: its type and its body, the length in front of the body.
    static QByteArray Message(char type, const QByteArray& body)
    {
        const quint32 length = quint32(body.size()) + 4;
        QByteArray out(1, type);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((length >> shift) & 0xff);
        return out + body;
    }
    static QByteArray Int16(int value)
    {
        QByteArray out;
        out += char((value >> 8) & 0xff);
        out += char(value & 0xff);
        return out;
    }
    static QByteArray Int32(qint32 value)
    {
        return Int16(int(quint32(value) >> 16)) + Int16(int(quint32(value) & 0xffff));
    }
    static QByteArray Ready() { return Message('Z', "I"); }

    void Serve()
    {
        while (!m_Stop)
        {
            pollfd waiting{m_Listener, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_Listener, nullptr, nullptr);
            if (fd < 0)
                continue;
            Talk(fd);
            ::close(fd);
        }
    }
    void Send(int fd, const QByteArray& bytes) const
    {
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            qWarning("CCuttingServer: a write failed");
    }
    void Talk(int fd) const
    {
        // The start-up packet, after refusing encryption if it is asked for.
        for (;;)
        {
            char head[8];
            if (!ReadAll(fd, head, 8))
                return;
            QByteArray rest(int(Number(head)) - 8, '\0');
            if (!ReadAll(fd, rest.data(), size_t(rest.size())))
                return;
            const quint32 code = Number(head + 4);
            if (code != 80877103 && code != 80877104) // SSLRequest, GSSENCRequest
                break;
            Send(fd, "N");
        }
        QByteArray welcome = Message('R', Int32(0));
        const std::pair<const char*, const char*> parameters[] = {
            {"server_version", "15.0"},  {"server_encoding", "UTF8"},
            {"client_encoding", "UTF8"}, {"standard_conforming_strings", "on"},
            {"integer_datetimes", "on"}, {"DateStyle", "ISO, MDY"}};
        for (const auto& [name, value] : parameters)
            welcome += Message('S', QByteArray(name) + '\0' + value + '\0');
        Send(fd, welcome + Message('K', Int32(1) + Int32(1)) + Ready());
        for (;;)
        {
            char head[5];
            if (!ReadAll(fd, head, 5))
                return;
            QByteArray body(int(Number(head + 1)) - 4, '\0');
            if (!ReadAll(fd, body.data(), size_t(body.size())) || head[0] != 'Q')
                return;
            const QByteArray sql = body.left(body.indexOf('\0'));
            if (sql.toLower().contains(m_CutAt.toLower()))
                return;
            if (sql.trimmed().toUpper().startsWith("SELECT"))
            {
                const QByteArray value = "PostgreSQL 15.0";
                Send(fd, Message('T', Int16(1) + "x" + '\0' + Int32(0) + Int16(0) + Int32(25) +
                                          Int16(-1) + Int32(-1) + Int16(0)) +
                             Message('D', Int16(1) + Int32(qint32(value.size())) + value) +
                             Message('C', QByteArray("SELECT 1") + '\0') + Ready());
            }
            else
                Send(fd, Message('C', QByteArray("SET") + '\0') + Ready());
        }
    }

    QByteArray m_CutAt;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};
} // namespace

class TestQuillonCli : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTablesAndRefusesTwice();
    void systemsListsLiveVersions();
    void missingDatabaseExitsTwo();
    void notADatabaseIsRefusedAndLeftAlone_data();
    void notADatabaseIsRefusedAndLeftAlone();
    void staleStagingFoldersRemoved();
    void unknownCommand();
    void connectionCutWhileSettingUp_data();
    void connectionCutWhileSettingUp();
    void fullDiskReadsAndNamesIt();
};

void TestQuillonCli::initCreatesTablesAndRefusesTwice()
{
    QTemporaryDir dir;
    const CRun first = Quillon({"--data", dir.path(), "init"});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath("EventTree")).isDir());

    const QString model = dir.filePath("Data/Quillon.mdb");
    const QString history = dir.filePath("Data/QuillonHistory.mdb");
    QCOMPARE(Columns(model, "System"),
             QStringList({"Sys_ID", "Sys_Title", "Sys_Name", "Sys_Analyst", "Sys_Approvedby",
                          "Sys_TIR", "Sys_Units", "Sys_FatalityUnits", "Sys_FunctionDesc",
                          "Sys_Notes", "Sys_RefDoc", "Sys_Date", "Parent_ID", "Type", "Version",
                          "DeleteFlag", "ProbFromDatabase"}));
    QCOMPARE(Columns(model, "Hazard"),
             QStringList({"Haz_ID", "System_ID", "Haz_Title", "Haz_Name", "Haz_Analyst",
                          "Haz_Approvedby", "Haz_Duration", "Haz_ExposureTime", "Haz_Mitigation",
                          "Haz_Notes", "Haz_Validation", "Haz_Rate", "Tolerable_HR", "DeleteFlag",
                          "IsProbFromDatabase"}));
    QCOMPARE(Columns(model, "Event"),
             QStringList({"Event_ID", "Sys_ID", "Haz_ID", "Event_Title", "Event_Name",
                          "Event_YesProbability", "Event_ParentID", "Event_Analyst",
                          "Event_Approvedby", "Event_FunctionDesc", "Event_Type", "Accident_Number",
                          "Fatility", "Exposed", "Event_ParentAction", "DeleteFlag"}));
    QCOMPARE(Columns(history, "Event_History").mid(1),
             QStringList({"Event_Name", "Event_Description", "Event_Probability"}));
    QCOMPARE(Columns(history, "Accident_Master").mid(1),
             QStringList({"Accident_Name", "Description"}));
    QCOMPARE(Columns(history, "Accident_History"),
             QStringList({"ID", "Accident_ID", "Fatality_1", "Fatality_2", "Fatality_3",
                          "Other_Fatality", "Person_Exposed", "Weight_1", "Weight_2", "Weight_3",
                          "OtherFatalityWeight", "Name"}));

    // A second init, or one with only the history database there, refuses and keeps the files.
    const qint64 size = QFileInfo(model).size();
    const CRun second = Quillon({"--data", dir.path(), "init"});
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains("already exists"), qPrintable(second.err));
    QCOMPARE(QFileInfo(model).size(), size);
    QVERIFY(QFile::remove(model));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 1);
    QVERIFY(!QFileInfo::exists(model));
}

void TestQuillonCli::systemsListsLiveVersions()
{
    // Characters that mean something in a database URI must not confuse the open.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quillon #1 ?x %20-XXXXXX"));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 0);
    {
        CRecordingPrompter prompter; // the store stays quiet
        CModelDatabase store;
        QVERIFY(store.Open(dir.filePath("Data/Quillon.mdb")));
        const auto add = [&](const QString& name, int version, int type = 0, int parent = 0)
        {
            CSystem s;
            s.Sys_Name = s.Sys_Title = name;
            s.Version = version;
            s.Type = type;
            s.Parent_ID = parent;
            int id = 0;
            store.AddSystem(s, &id);
            return id;
        };
        const int brake1 = add("Brake", 1);
        add("Door's lock", 1);
        add("Brake", 3);
        add("Line %1 East", 1);
        add("Sub", 0, 1, brake1);
        const int gone = add("Gone", 1);
        add("Brake", 2); // a version numbered below one made before it
        QVERIFY(store.MarkSystemDeleted(gone));
        QVERIFY(store.MarkSystemDeleted(brake1));
        QVERIFY(prompter.entries.isEmpty());
    }
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 0);
    // The systems in the order they were made, each one's versions by number.
    QCOMPARE(run.out,
             QStringLiteral("7\tBrake\t2\n3\tBrake\t3\n2\tDoor's lock\t1\n4\tLine %1 East\t1\n"));
}

void TestQuillonCli::missingDatabaseExitsTwo()
{
    QTemporaryDir dir;
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    // The store's message, then its reason on a line of its own.
    QCOMPARE(run.err, QStringLiteral("message: The database could not carry out the operation.\n"
                                     "         %1 does not exist.\n"
                                     "message: Unable to initialize the database\n")
                          .arg(dir.filePath("Data/Quillon.mdb")));
    QVERIFY(!QFileInfo::exists(dir.filePath("Data/Quillon.mdb")));
}

void TestQuillonCli::notADatabaseIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QString>("kind"); // what stands in the database's place
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("0 bytes") << "file" << QByteArray() << "is empty, not a database.";
    QTest::newRow("text") << "file" << QByteArray("Sys_ID,Sys_Name\n1,Brake\n")
                          << "is not a database.";
    // Opened, a FIFO would make every command wait for a writer forever.
    QTest::newRow("FIFO") << "fifo" << QByteArray() << "is not a regular file, not a database.";
    QTest::newRow("folder") << "folder" << QByteArray() << "is a folder, not a database.";
}

void TestQuillonCli::notADatabaseIsRefusedAndLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("Data/Quillon.mdb");
    QVERIFY(QDir().mkpath(dir.filePath("Data")));
    QFile file(path);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else
    {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    const CRun run = Quillon({"--data", dir.path(), "systems"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(path + " " + reason), qPrintable(run.err));
    if (kind == "file")
    {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QVERIFY(!QFileInfo::exists(path + "-wal"));
}

// A staging folder left by a killed init or demo goes at the next one; one whose maker still
// runs stays.
void TestQuillonCli::staleStagingFoldersRemoved()
{
    QTemporaryDir dir;
    QProcess gone;
    gone.start("true", QStringList());
    QVERIFY(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString stale = dir.filePath(QStringLiteral(".quillon-new-%1-abcdef").arg(gonePid));
    const QString live = dir.filePath(
        QStringLiteral(".quillon-new-%1-ghijkl").arg(QCoreApplication::applicationPid()));
    for (const QString& folder : {stale, live})
        QVERIFY(QDir().mkpath(folder + "/Data"));
    QCOMPARE(Quillon({"--data", dir.path(), "init"}).exitCode, 0);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(live));
    QCOMPARE(QDir(dir.path()).entryList({".quillon-new-*"}, QDir::Dirs | QDir::Hidden),
             QStringList{QFileInfo(live).fileName()});
}

void TestQuillonCli::unknownCommand()
{
    const CRun run = Quillon({"frobnicate"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("usage: quillon"));
}

void TestQuillonCli::connectionCutWhileSettingUp_data()
{
    // The statement at which the server goes away: one of Qt's driver, or the program's own.
    QTest::addColumn<QByteArray>("cutAt");
    QTest::newRow("the driver's encoding") << QByteArray("client_encoding");
    QTest::newRow("the driver's date style") << QByteArray("DATESTYLE");
    QTest::newRow("the program's session") << QByteArray("client_min_messages");
}

// The message says what happened, naming the server, and no raw line of Qt's comes with it.
void TestQuillonCli::connectionCutWhileSettingUp()
{
    QFETCH(QByteArray, cutAt);
    const CCuttingServer server(cutAt);
    QVERIFY(server.Port() > 0);
    QTemporaryDir dir;
    const QString url = QStringLiteral("postgresql://ann:s3cret@127.0.0.1:%1/models?sslmode=disable"
                                       "&gssencmode=disable&connect_timeout=5")
                            .arg(server.Port());
    const CRun run = Quillon({"--data", dir.path(), "--database", url, "systems"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QString place = QStringLiteral("Cannot connect to postgresql://ann@127.0.0.1:%1/models: ")
                              .arg(server.Port());
    QVERIFY2(run.err.contains(place), qPrintable(run.err));
    QVERIFY2(!run.err.contains(place + "\n") && !run.err.contains(place + "message:"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("closed the connection"), qPrintable(run.err));
    // Every line a message or a status text, or a further line of one, indented under it.
    for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith("message: ") || line.startsWith("status: ") ||
                     line.startsWith("         "),
                 qPrintable(run.err));
    QVERIFY(!run.err.contains("s3cret"));
}

// On a disk with no room left the models are still read, run and exported; a write names the
// full disk, nothing is half written, and init leaves no empty folder behind.
void TestQuillonCli::fullDiskReadsAndNamesIt()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small file system to fill needs root");
    QTemporaryDir mountPoint;
    const QString disk = mountPoint.path();
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m", "tmpfs", disk}) != 0)
        QSKIP("no small file system can be mounted here (mount -t tmpfs failed)");
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {disk}); });
    const QString data = disk + "/models";
    const QString name = "Onboard Braking and Train Separation Protection";
    QCOMPARE(Quillon({"--data", data, "demo"}).exitCode, 0);
    const QByteArray systems = Quillon({"--data", data, "systems"}).rawOut;
    const QByteArray exported = Quillon({"--data", data, "export", name}).rawOut;
    QFile filler(disk + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size())
    {
    }
    filler.close();

    // The command, its status, and a text its output (status 0) or its messages hold.
    const struct
    {
        QStringList args;
        int status;
        QString text;
    } cases[] = {
        {{"systems"}, 0, QString::fromUtf8(systems)},
        {{"export", name}, 0, QString::fromUtf8(exported)},
        {{"run", name}, 0, "[Accident Rates]"},
        {{"new-version", name}, 2, "The disk holding " + data + "/Data is full"},
        {{"report", name, "--output", disk + "/r.docx"}, 1, "No space left on device"},
    };
    for (const auto& c : cases)
    {
        const CRun run = Quillon(QStringList{"--data", data} + c.args);
        QVERIFY2(run.exitCode == c.status, qPrintable(c.args.front() + ": " + run.err));
        QVERIFY2((c.status == 0 ? run.out : run.err).contains(c.text),
                 qPrintable(c.args.front() + ": " + run.err));
    }
    QVERIFY(!QFileInfo::exists(disk + "/r.docx"));
    QCOMPARE(Quillon({"--data", data, "systems"}).rawOut, systems);
    const CRun init = Quillon({"--data", disk + "/new", "init"});
    QVERIFY(init.exitCode != 0);
    QVERIFY2(!QFileInfo::exists(disk + "/new"), qPrintable(init.err));
}

QTEST_GUILESS_MAIN(TestQuillonCli)
#include "tst_QuillonCli.moc"
