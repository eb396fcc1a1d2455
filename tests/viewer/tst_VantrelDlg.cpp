/*
 * Tests the Vantrel dialog from its scan to its menus. It checks the scan InitDialog runs and the
 * signals it emits, and how choosing a cause code, accident type and railroad fills the figures
 * and the accident list. It also checks the list's look and column widths, the About box from the
 * window menu and the keyboard, the Help button, and the single warning about damaged workbooks.
 * CRecordingViewerPrompter installs itself as the current prompter for its lifetime, so messages
 * are recorded rather than shown. CDialogParts looks the dialog's widgets up once by object name,
 * so each test reaches them directly.
 */
#include "viewer/ViewerPrompter.h"
#include "viewer/ui/VantrelDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

namespace
{
QString Data(const QString& name)
{
    return QStringLiteral(QUILLON_TEST_DATA_DIR "/viewer/") + name;
}

class CRecordingViewerPrompter : public CViewerPrompter
{
public:
    // Each test declares the prompter before the dialog, so the dialog is destroyed first and the
    // prompter is current for the dialog's whole life.
    CRecordingViewerPrompter() { SetCurrent(this); }
    ~CRecordingViewerPrompter() override { SetCurrent(nullptr); }
    void ShowMessage(const QString& text, Icon icon, const QString& caption) override
    {
        messages.append({text, icon, caption});
    }
    struct Entry
    {
        QString text;
        Icon icon;
        QString caption;
    };
    QList<Entry> messages;
};

struct CDialogParts
{
    explicit CDialogParts(CVantrelDlg& dlg)
        : causeCode(dlg.findChild<QComboBox*>("causeCode")),
          accidentType(dlg.findChild<QComboBox*>("accidentType")),
          cjk(dlg.findChild<QLineEdit*>("cjk")), sjk(dlg.findChild<QLineEdit*>("sjk")),
          description(dlg.findChild<QPlainTextEdit*>("description")),
          accidents(dlg.findChild<QTableWidget*>("accidentList")),
          railroad(dlg.findChild<QComboBox*>("railroad")), rb(dlg.findChild<QLineEdit*>("rb"))
    {
    }
    // A renamed or missing widget gives a null pointer from findChild, so tests check Found before
    // using any part.
    bool Found() const
    {
        return causeCode && accidentType && cjk && sjk && description && accidents && railroad &&
               rb;
    }
    QStringList Column(int column) const
    {
        QStringList texts;
        // This assumes every cell of the column holds an item; item() returns null for a cell
        // never set.
        for (int row = 0; row < accidents->rowCount(); ++row)
            texts.append(accidents->item(row, column)->text());
        return texts;
    }
    QComboBox* causeCode;
    QComboBox* accidentType;
    QLineEdit* cjk;
    QLineEdit* sjk;
    QPlainTextEdit* description;
    QTableWidget* accidents;
    QComboBox* railroad;
    QLineEdit* rb;
};
} // namespace

class TestVantrelDlg : public QObject
{
    Q_OBJECT
private slots:
    void scanShowsProgressThenFillsLists()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        QSignalSpy positions(&dlg, &CVantrelDlg::ScanPositionShown);
        QSignalSpy texts(&dlg, &CVantrelDlg::ScanTextShown);
        dlg.InitDialog();
        QList<int> shown;
        for (const QList<QVariant>& args : positions)
            shown.append(args.at(0).toInt());
        // The same sequence the scanner reports to a sink, relayed through ScanPositionShown.
        QCOMPARE(shown, (QList<int>{0, 0, 20, 40, 60, 80, 100}));
        QCOMPARE(texts.size(), 6);
        QCOMPARE(texts.at(1).at(0).toString(), "Loading file " + dlg.Scanner().CauseCodeFiles()[0]);

        CDialogParts parts(dlg);
        QVERIFY(parts.Found());
        QCOMPARE(parts.causeCode->count(), 2);
        QCOMPARE(parts.causeCode->itemText(0), QString("H401"));
        QCOMPARE(parts.causeCode->itemText(1), QString("T110"));
        // After the scan, no cause code and no railroad is chosen, while the accident type starts
        // at its first entry.
        QCOMPARE(parts.causeCode->currentIndex(), -1);
        QCOMPARE(parts.accidentType->currentIndex(), 0);
        QCOMPARE(parts.accidentType->count(), 6);
        QCOMPARE(parts.accidentType->itemText(4), QString("Medium Speed Derailment"));
        QCOMPARE(parts.railroad->count(), 2);
        QCOMPARE(parts.railroad->currentIndex(), -1);
        QVERIFY(prompter.messages.isEmpty());
    }

    void choosingTypeBeforeCauseCodeChangesNothing()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        dlg.InitDialog();
        CDialogParts parts(dlg);
        // Without a cause code, a type change has nothing to show, so every box and the list stay
        // empty.
        parts.accidentType->setCurrentIndex(3);
        QVERIFY(parts.cjk->text().isEmpty());
        QVERIFY(parts.sjk->text().isEmpty());
        QVERIFY(parts.description->toPlainText().isEmpty());
        QCOMPARE(parts.accidents->rowCount(), 0);
        QVERIFY(parts.rb->text().isEmpty());
    }

    void causeCodeAndTypeShowFiguresAndRows()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        dlg.InitDialog();
        CDialogParts parts(dlg);

        parts.causeCode->setCurrentIndex(0);
        // Cjk shows in scientific notation with six decimals (1.5e-4 as "1.500000e-04"), and Sjk
        // in fixed notation with two (1000.0 as "1000.00").
        QCOMPARE(parts.cjk->text(), QString("1.500000e-04"));
        QCOMPARE(parts.sjk->text(), QString("1000.00"));
        // Three lines in A1 show on three lines.
        QCOMPARE(parts.description->document()->blockCount(), 3);
        QCOMPARE(parts.description->document()->findBlockByNumber(1).text(), QString("Wide gauge"));
        // Only two of H401's five low speed accidents are of the collision type, so only two rows
        // are listed.
        QCOMPARE(parts.Column(0), (QStringList{"R-100", "R-104"}));
        // Equipment damage shows as a whole number: 1234.99 becomes "1234", so the figure is cut
        // rather than rounded.
        QCOMPARE(parts.Column(3), (QStringList{"1234", "99"}));
        const QStringList first = {"R-100", "01/01/2008", "C", "1234", "500",
                                   "0",     "2",          "3", "45",   "BNSF"};
        for (int c = 0; c < 10; ++c)
            QCOMPARE(parts.accidents->item(0, c)->text(), first[c]);

        // Low speed collision to low speed derailment: sheet 1's D rows, row 8's figures.
        parts.accidentType->setCurrentIndex(3);
        // The numeric report number shows as an empty cell, and the type " d " shows trimmed as
        // "d", while the speed text keeps its blanks.
        QCOMPARE(parts.Column(0), (QStringList{"", "R-102"}));
        QCOMPARE(parts.Column(2), (QStringList{"d", "D"}));
        QCOMPARE(parts.Column(8), (QStringList{" 30 mph ", "12"}));
        // The figures follow the type: index 3 takes the fourth Cjk and Sjk, 4.5e-4 and 4000.0.
        QCOMPARE(parts.cjk->text(), QString("4.500000e-04"));
        QCOMPARE(parts.sjk->text(), QString("4000.00"));
        QCOMPARE(parts.description->document()->blockCount(), 3);

        // Another cause code keeps the type and rebuilds the list.
        parts.causeCode->setCurrentIndex(1);
        QCOMPARE(parts.description->toPlainText(), QString("Broken rail"));
        QCOMPARE(parts.Column(0), (QStringList{"T-1"}));
        parts.accidentType->setCurrentIndex(2);
        // T110 holds no high speed collision, so the list empties and its text-holding Cjk shows
        // as zero.
        QCOMPARE(parts.cjk->text(), QString("0.000000e+00")); // I3 held text
        QCOMPARE(parts.accidents->rowCount(), 0);
    }

    void railroadShowsRb()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("scan/Cause Code Excel"), Data("scan/RailRoad"));
        dlg.InitDialog();
        CDialogParts parts(dlg);
        parts.railroad->setCurrentIndex(0);
        // Rb 1234.5678 shows rounded to two decimals, "1234.57".
        QCOMPARE(parts.rb->text(), QString("1234.57"));
        parts.railroad->setCurrentIndex(1);
        // A railroad without an Rb shows an empty box, not "0.00".
        QVERIFY(parts.rb->text().isEmpty()); // E761 held no number
    }

    void accidentListLooks()
    {
        CRecordingViewerPrompter prompter;
        // The "none" folders hold no workbooks, so the look is checked without any data.
        CVantrelDlg dlg(Data("none"), Data("none"));
        dlg.InitDialog();
        CDialogParts parts(dlg);
        struct
        {
            const char* heading;
            int width;
        } const columns[] = {{"Report No.", 80},
                             {"Date", 70},
                             {"Type", 40},
                             {"Eqpt Damage (US $)", 75},
                             {"Track Damage (US$)", 75},
                             {"Other Losses (US $)", 75},
                             {"Fatalities", 55},
                             {"Injuries", 50},
                             {"Speed (mph)", 65},
                             {"Railroad", 70}};
        QCOMPARE(parts.accidents->columnCount(), 10);
        for (int c = 0; c < 10; ++c)
        {
            QCOMPARE(parts.accidents->horizontalHeaderItem(c)->text(), QString(columns[c].heading));
            // The given width is where a column starts; it only widens to fit its texts.
            QVERIFY(parts.accidents->columnWidth(c) >= columns[c].width);
            const int align = parts.accidents->horizontalHeaderItem(c)->textAlignment();
            // Every heading is right-aligned except the last, Railroad, which is left-aligned.
            QVERIFY(align & (c == 9 ? Qt::AlignLeft : Qt::AlignRight));
        }
        QVERIFY(parts.accidents->showGrid());
        QCOMPARE(parts.accidents->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(parts.accidents->horizontalHeader()->sectionsMovable());
        QCOMPARE(parts.accidents->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(parts.accidents->palette().color(QPalette::Base), QColor(186, 223, 226));

        QCOMPARE(dlg.windowTitle(), QString("Vantrel"));
        QStringList labels;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            labels.append(label->text());
        for (const char* text : {"Cause Code", "Accident Type", "Cjk", "Accident Probability",
                                 "Sjk", "Dollars. Adjusted Cost per occurrence", "Description",
                                 "Consolidated Accident List", "Railroad", "Rb", "Dollars/Mile"})
            QVERIFY2(labels.contains(text), text);
        QStringList groups;
        for (QGroupBox* group : dlg.findChildren<QGroupBox*>())
            groups.append(group->title());
        QCOMPARE(groups, (QStringList{"Cause Code Analysis", "Railroad"}));
        QVERIFY(dlg.findChild<QPushButton*>("ok")->isDefault());
        QCOMPARE(dlg.findChild<QPushButton*>("help")->text(), QString("&Help"));
        QVERIFY(parts.cjk->isReadOnly() && parts.sjk->isReadOnly() && parts.rb->isReadOnly());
        QVERIFY(parts.description->isReadOnly());
        // Nothing found: empty lists, empty boxes, no message.
        QCOMPARE(parts.causeCode->count(), 0);
        QCOMPARE(parts.railroad->count(), 0);
        QVERIFY(prompter.messages.isEmpty());
    }

    // The given widths are where the columns start and where they return to when the list is
    // emptied; a column widens to its texts; a heading that does not fit has its tooltip.
    void columnsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("causeCode");
        QTest::addColumn<int>("accidentType");
        QTest::addColumn<bool>("rows");
        // A cause code of -1 leaves it unchosen, so only the accident type is set.
        QTest::newRow("no workbooks") << "none" << -1 << 0 << false;
        QTest::newRow("low speed collisions") << "scan" << 0 << 0 << true;
        QTest::newRow("low speed derailments") << "scan" << 0 << 3 << true;
        QTest::newRow("second cause code") << "scan" << 1 << 3 << true;
        // Cause code 0 fills the list at type 0 and type 2 then empties it, so the widths must
        // return to their starting values.
        QTest::newRow("emptied after rows") << "scan" << 0 << 2 << false;
    }
    void columnsFitTheirTexts()
    {
        QFETCH(QString, folder);
        QFETCH(int, causeCode);
        QFETCH(int, accidentType);
        QFETCH(bool, rows);
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data(folder + "/Cause Code Excel"), Data(folder + "/RailRoad"));
        dlg.InitDialog();
        CDialogParts parts(dlg);
        if (causeCode >= 0)
            parts.causeCode->setCurrentIndex(causeCode);
        parts.accidentType->setCurrentIndex(accidentType);
        QCOMPARE(parts.accidents->rowCount() > 0, rows);

        const int given[] = {80, 70, 40, 75, 75, 75, 55, 50, 65, 70};
        QHeaderView* header = parts.accidents->horizontalHeader();
        const QFontMetrics cellMetrics(parts.accidents->font());
        for (int c = 0; c < parts.accidents->columnCount(); ++c)
        {
            const int width = parts.accidents->columnWidth(c);
            const QTableWidgetItem* heading = parts.accidents->horizontalHeaderItem(c);
            // Every heading whole, whatever the font.
            const int start = std::max(given[c], header->sectionSizeHint(c));
            if (rows)
                QVERIFY2(width >= start, qPrintable(heading->text()));
            else
                QCOMPARE(width, start);
            // Checked for every column, whether its heading fits or not.
            QCOMPARE(heading->toolTip(), heading->text());
            for (int row = 0; row < parts.accidents->rowCount(); ++row)
            {
                const QString text = parts.accidents->item(row, c)->text();
                // Each cell's text, measured in the table's font, must fit inside its column.
                QVERIFY2(width >= cellMetrics.horizontalAdvance(text), qPrintable(text));
            }
        }
    }

    void aboutFromTheWindowMenu()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("none"), Data("none"));
        // The About entry closes the window menu, after a separator, and carries AboutCommand as
        // its data.
        const QList<QAction*> actions = dlg.WindowMenu()->actions();
        QVERIFY(actions.size() >= 2);
        QCOMPARE(actions.last()->text(), QString("&About Corvex"));
        QCOMPARE(actions.last()->data().toInt(), int(CVantrelDlg::AboutCommand));
        QVERIFY(actions[actions.size() - 2]->isSeparator());

        QString title;
        QStringList texts;
        int width = 0;
        std::function<int(const QString&)> boldMetrics;
        // The About box runs its own modal loop inside trigger(), so this zero-delay timer fires
        // while that loop runs. It reads the box and accepts it, which lets trigger() return.
        // boldMetrics keeps its own copy of the font, so it can still be used after the box is
        // gone.
        QTimer::singleShot(0, this,
                           [&]
                           {
                               QWidget* box = QApplication::activeModalWidget();
                               QVERIFY(box);
                               title = box->windowTitle();
                               width = box->width();
                               QFont bold = box->font();
                               bold.setBold(true);
                               boldMetrics = [bold](const QString& text)
                               { return QFontMetrics(bold).horizontalAdvance(text); };
                               for (QLabel* label : box->findChildren<QLabel*>())
                                   texts.append(label->text());
                               static_cast<QDialog*>(box)->accept();
                           });
        actions.last()->trigger();
        QCOMPARE(title, QString("About Vantrel"));
        QVERIFY(texts.contains("Corvex, Version 1.1"));
        // The box must be at least 100 pixels wider than its title measured in bold.
        QVERIFY(width >= boldMetrics(title) + 100); // the caption fits its title bar

        // Other window commands open nothing.
        dlg.OnSysCommand(0xF060);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The About box is reachable from the keyboard: Alt+Space opens the window menu, and F1 a
    // menu of its own, for window managers that keep Alt+Space.
    void aboutFromTheKeyboard_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+Space") << QKeySequence(Qt::ALT | Qt::Key_Space) << "windowMenu";
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << "helpMenu";
    }
    void aboutFromTheKeyboard()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, menu);
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("none"), Data("none"));
        dlg.show();
        // Key events reach the dialog's shortcuts only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QTest::keySequence(&dlg, key);
        auto* shown = dlg.findChild<QMenu*>(menu);
        QTRY_VERIFY(shown->isVisible());
        QString title;
        // A repeating poll, not a single shot, because the box opens only after the menu handles
        // the key click; the poll checks every 10 ms and stops at the first modal dialog.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this,
                [&]
                {
                    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    if (!box)
                        return;
                    poll.stop();
                    title = box->windowTitle();
                    box->accept();
                });
        poll.start();
        // The entry's mnemonic: "&About Corvex".
        QTest::keyClick(shown, Qt::Key_A);
        // QTRY_COMPARE keeps the event loop running until the poll has seen and closed the box.
        QTRY_COMPARE(title, QString("About Vantrel"));
    }

    void helpOpensThePage()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("none"), Data("none"));
        QList<QUrl> opened;
        // The test's opener records each URL and reports success, so nothing is launched.
        dlg.SetUrlOpener(
            [&](const QUrl& url)
            {
                opened.append(url);
                return true;
            });
        QTest::mouseClick(dlg.findChild<QPushButton*>("help"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].isLocalFile());
        QVERIFY(opened[0].toLocalFile().endsWith("/help/Vantrel.html"));
        // The URL must lead to a help page that exists on disk, not merely one with the right
        // name.
        QVERIFY(QFileInfo::exists(opened[0].toLocalFile()));
        QVERIFY(prompter.messages.isEmpty());

        // An opener reporting failure must give exactly one warning message.
        dlg.SetUrlOpener([](const QUrl&) { return false; });
        dlg.OnHelp();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].icon, CViewerPrompter::Icon::Warning);
    }

    void damagedWorkbooksAreNamedOnceAfterTheScan()
    {
        CRecordingViewerPrompter prompter;
        CVantrelDlg dlg(Data("broken/Cause Code Excel"), Data("scan/RailRoad"));
        QSignalSpy texts(&dlg, &CVantrelDlg::ScanTextShown);
        dlg.InitDialog();
        QStringList shown;
        for (const QList<QVariant>& args : texts)
            shown.append(args.at(0).toString());
        // The skip of B200 appears once among the texts emitted during the scan.
        QVERIFY(shown.filter(QRegularExpression("^Skipped file .*/B200\\.xls: ")).size() == 1);

        // The three skipped workbooks share one message that names each by path and leaves out the
        // readable A100.
        QCOMPARE(prompter.messages.size(), 1);
        const auto& message = prompter.messages[0];
        QCOMPARE(message.caption, QString("Vantrel"));
        QCOMPARE(message.icon, CViewerPrompter::Icon::Warning);
        QVERIFY(message.text.startsWith("These workbooks could not be read and were skipped:"));
        for (const char* name : {"B200.xls", "C300.xlsx", "D400.xls"})
            QVERIFY2(message.text.contains(QString("/Cause Code Excel/") + name), name);
        QVERIFY(!message.text.contains("A100"));

        CDialogParts parts(dlg);
        QCOMPARE(parts.causeCode->count(), 1); // the good one is read
        // A damaged cause code folder does not stop the railroad workbooks from being read.
        QCOMPARE(parts.railroad->count(), 2);
    }
};

QTEST_MAIN(TestVantrelDlg)
#include "tst_VantrelDlg.moc"
