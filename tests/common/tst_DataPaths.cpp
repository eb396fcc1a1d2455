/*
 * Checks where CDataPaths looks for folders. HelpDirFor, given a binary folder, prefers
 * share/quillon/help under that folder's parent, then a help folder beside the binary, then the
 * help folder of the source tree. UserDataDir uses XDG_DATA_HOME when set and HOME/.local/share
 * otherwise; that test changes the process environment and a scope guard puts it back.
 */
#include "common/DataPaths.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestDataPaths : public QObject
{
    Q_OBJECT

private slots:
    void helpIsFoundInstalledThenBesideThenInSources();
    void userDataFollowsXdgDataHome();
};

void TestDataPaths::helpIsFoundInstalledThenBesideThenInSources()
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    QVERIFY(root.mkpath(QStringLiteral("bin/help")));
    QVERIFY(root.mkpath(QStringLiteral("share/quillon/help")));
    const QString bin = root.filePath(QStringLiteral("bin"));

    // With both layouts present, the installed one wins; each removal below uncovers the next
    // fallback.
    QCOMPARE(CDataPaths::HelpDirFor(bin), root.filePath(QStringLiteral("share/quillon/help")));
    QVERIFY(QDir(root.filePath(QStringLiteral("share"))).removeRecursively());
    QCOMPARE(CDataPaths::HelpDirFor(bin), root.filePath(QStringLiteral("bin/help")));
    QVERIFY(QDir(root.filePath(QStringLiteral("bin/help"))).removeRecursively());
    // QUILLON_SOURCE_DIR is a string literal joined to "/help" at compile time.
    QCOMPARE(CDataPaths::HelpDirFor(bin), QStringLiteral(QUILLON_SOURCE_DIR "/help"));
}

void TestDataPaths::userDataFollowsXdgDataHome()
{
    QTemporaryDir home;
    // The rest of the run sees the environment it started with.
    const auto restore = qScopeGuard(
        [saved = std::pair{qgetenv("HOME"), qgetenv("XDG_DATA_HOME")},
         hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME")]
        {
            qputenv("HOME", saved.first);
            // Absence is restored as absence, so later checks of whether XDG_DATA_HOME is set see
            // the starting state.
            if (hadXdg)
                qputenv("XDG_DATA_HOME", saved.second);
            else
                qunsetenv("XDG_DATA_HOME");
        });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/xdg")).toUtf8());
    QCOMPARE(CDataPaths::UserDataDir(), home.path() + QStringLiteral("/xdg/quillon"));
    qunsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the folder falls back under HOME.
    QCOMPARE(CDataPaths::UserDataDir(), home.path() + QStringLiteral("/.local/share/quillon"));
}

QTEST_GUILESS_MAIN(TestDataPaths)
#include "tst_DataPaths.moc"
