/*
 * Checks that three dialogs each show a visible CHelpButton and open their help page from a click
 * on it and from F1. Each row gives a factory for the dialog and the page file name it must open.
 * COpened replaces CHelpLauncher's opener for the test's lifetime, so no browser opens and each
 * page opened is recorded by file name.
 */
#include "common/HelpLauncher.h"
#include "common/HelpTopics.h"
#include "common/ui/HelpButton.h"
#include "forms/ui/DistributionDlg.h"
#include "forms/ui/VersionDiffWindow.h"
#include "forms/ui/VersionPickDlg.h"

#include <QFileInfo>
#include <QtTest>

#include <functional>
#include <memory>

using DialogMaker = std::function<QDialog*()>;
// Registers the factory type so QTest can use it as a data column; each dialog is then built only
// when its row runs.
Q_DECLARE_METATYPE(DialogMaker)

namespace
{
// The page files opened, by name.
struct COpened
{
    QStringList pages;
    COpened()
    {
        // The lambda captures this, so the object must not move while the opener is installed; the
        // destructor puts back an empty opener so later tests see no recorder.
        CHelpLauncher::SetOpener(
            [this](const QUrl& url)
            {
                pages << QFileInfo(url.toLocalFile()).fileName();
                return true;
            });
    }
    ~COpened() { CHelpLauncher::SetOpener({}); }
};
} // namespace

class TestHelpButton : public QObject
{
    Q_OBJECT
private slots:
    // The dialogs of distributions and of the version comparison open their help page from
    // their Help button and from F1 wherever the focus is.
    void dialogsOpenTheirPage_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("page");
        QTest::newRow("distribution")
            << DialogMaker([]
                           { return new CDistributionDlg(CUncertainty::Field::Rate, "HR",
                                                         std::nullopt, 1e-6); })
            << "UNCERTAINTY.html";
        QTest::newRow("version pick")
            << DialogMaker([]
                           { return new CVersionPickDlg("Compare with", "Version:",
                                                        {"Line A (Version = 1)"}, 0); })
            << "COMPARE VERSIONS.html";
        QTest::newRow("comparison")
            << DialogMaker([] { return new CVersionDiffWindow(CVersionDiff()); })
            << "COMPARE VERSIONS.html";
    }
    void dialogsOpenTheirPage()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, page);
        COpened opened;
        // Declared after opened, the dialog is destroyed first, while the recording opener is
        // still installed.
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        // Waiting for activation puts the focus inside the dialog, so the F1 sent to the focus
        // widget reaches it.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* help = dialog->findChild<CHelpButton*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        // One entry per trigger, in order: the click, then F1.
        QCOMPARE(opened.pages, QStringList({page, page}));
        QVERIFY(dialog->isVisible()); // Help neither accepts nor closes
    }
};

QTEST_MAIN(TestHelpButton)
#include "tst_HelpButton.moc"
