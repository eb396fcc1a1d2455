/*
 * Tests how CHelpLauncher turns a topic such as "helpoutput.chm::/PAGE.html" into an HTML file in
 * the help folder, and falls back to index.html when the page can't be used. It also checks that
 * every page the shell and the HelpTopics constants name is present in CDataPaths::HelpDir, that
 * the contents and display pages link the newer pages, and that OpenTopic passes a local file URL
 * to the function set with SetOpener.
 */
#include "common/DataPaths.h"
#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

class TestHelpLauncher : public QObject
{
    Q_OBJECT
private slots:
    void pageOf_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        // The page is the text after "::/", taken as a file name in the help folder.
        QTest::newRow("topic") << "helpoutput.chm::/RESULT OUTPUT.html"
                               << "RESULT OUTPUT.html";
        // With no page part, a page that does not exist, a path leaving the folder through "..",
        // or one going through a subfolder, PageOf gives index.html; that includes
        // x/../SYSTEM.html, although SYSTEM.html exists.
        QTest::newRow("help file") << "helpoutput.chm"
                                   << "index.html";
        QTest::newRow("missing page") << "helpoutput.chm::/NO SUCH PAGE.html"
                                      << "index.html";
        QTest::newRow("outside the folder") << "helpoutput.chm::/../README.md"
                                            << "index.html";
        QTest::newRow("sub folder") << "helpoutput.chm::/x/../SYSTEM.html"
                                    << "index.html";
    }
    void pageOf()
    {
        QFETCH(QString, topic);
        QFETCH(QString, page);
        // Only the file name is compared, so the result does not depend on where the help folder
        // is.
        QCOMPARE(QFileInfo(CHelpLauncher::PageOf(topic)).fileName(), page);
    }

    // Every page the shell opens exists, so no topic lands on the start page by accident.
    void shellPagesExist_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* p :
             {"index.html", "DISPALY PAGE.html", "MAIN WINDOW.html",
              "MIAN SCREEN WITH RESULTS.html", "RESULT OUTPUT.html", "ACCIDENT RATES.html",
              "COLLECTIVE RISKS.html", "LEFT VIEW.html", "OPEN SYSTEM.html", "SYSTEM.html",
              "ADD SUBSYSTEM.html", "ADD FUNCTION.html", "ADD HAZARD.html", "TEAM STORE.html",
              "UNCERTAINTY.html", "COMPARE VERSIONS.html", "FAULT TREES.html"})
            QTest::newRow(p) << QString(p);
    }
    void shellPagesExist()
    {
        QFETCH(QString, page);
        // The files are looked up directly in the help folder, bypassing PageOf and its fallback.
        QVERIFY(QFileInfo::exists(QDir(CDataPaths::HelpDir()).filePath(page)));
    }

    // Every topic the program names lands on its own page, not on the start page; the
    // contents and the index link the pages written for the database server, the uncertainty
    // analysis, the comparison and fault trees.
    void everyTopicHasItsPage_data()
    {
        QTest::addColumn<QString>("topic");
        for (const QString& topic :
             {HelpTopics::AccidentInfo, HelpTopics::AccidentRates, HelpTopics::AddAccident,
              HelpTopics::AddEvent, HelpTopics::AddFunction, HelpTopics::AddHazard,
              HelpTopics::AddNewSystem, HelpTopics::AddSubsystem, HelpTopics::CollectiveRisks,
              HelpTopics::CompareVersions, HelpTopics::DispalyPage, HelpTopics::EventTreeView,
              HelpTopics::FaultTrees, HelpTopics::LeftView, HelpTopics::MainWindow,
              HelpTopics::MianScreenWithResults, HelpTopics::OpenSystem,
              HelpTopics::RecoverEventOrAccident, HelpTopics::RecoverHazard,
              HelpTopics::RecoverSubsystemOrFunction, HelpTopics::RecoverSysetm,
              HelpTopics::ResultOutput, HelpTopics::System, HelpTopics::SystemComponents,
              HelpTopics::TeamStore, HelpTopics::Uncertainty})
            QTest::newRow(qPrintable(topic)) << topic;
    }
    void everyTopicHasItsPage()
    {
        QFETCH(QString, topic);
        // section(..., 1) keeps the text after the first "::/", so a topic whose page is missing
        // would get index.html and fail here.
        QCOMPARE(QFileInfo(CHelpLauncher::PageOf(topic)).fileName(),
                 topic.section(QStringLiteral("::/"), 1));
    }
    void newPagesAreLinked_data()
    {
        QTest::addColumn<QString>("from");
        for (const char* page : {"index.html", "DISPALY PAGE.html"})
            QTest::newRow(page) << QString(page);
    }
    void newPagesAreLinked()
    {
        QFETCH(QString, from);
        QFile file(QDir(CDataPaths::HelpDir()).filePath(from));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Spaces in page names appear percent-encoded inside the links, so the search looks for
        // %20.
        for (const char* link : {"TEAM%20STORE.html", "UNCERTAINTY.html", "COMPARE%20VERSIONS.html",
                                 "FAULT%20TREES.html"})
            QVERIFY2(text.contains(QByteArray("href=\"") + link + '"'), link);
    }

    void openGoesThroughTheOpener()
    {
        QList<QUrl> opened;
        // The recording opener replaces real launching, so nothing is opened; it stores each URL
        // and reports success.
        CHelpLauncher::SetOpener(
            [&](const QUrl& url)
            {
                opened << url;
                return true;
            });
        QVERIFY(CHelpLauncher::OpenTopic("helpoutput.chm::/LEFT VIEW.html"));
        // The opener is reset before the checks, as it holds a reference to the local list.
        CHelpLauncher::SetOpener({});
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().isLocalFile());
        // The URL points at the file PageOf resolves for the topic.
        QCOMPARE(QFileInfo(opened.first().toLocalFile()).fileName(), QString("LEFT VIEW.html"));
    }
};

QTEST_MAIN(TestHelpLauncher)
#include "tst_HelpLauncher.moc"
