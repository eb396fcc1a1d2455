/*
 * GUI tests for Compare with...: the command's enabled state, the dialog that picks the other
 * version, the result window's changes tree, fields table and risk table, saving the comparison,
 * and the report's optional change section. Most tests use a fixture that builds the Brake model,
 * copies it as version 1, edits the live rows into version 2, and opens the system in the tree.
 * Each modal dialog is answered by a handler queued with WhenModal before the command that opens
 * it runs. The comparison window is then looked up among the top-level widgets. Saved and shown
 * text is checked byte for byte against the quillon diff command run on the same data folder.
 */
#include "ShellFixture.h"

#include "BrakeModel.h"
#include "DocxReader.h"
#include "ModalDriver.h"
#include "QuillonProcess.h"

#include "common/CommandIds.h"
#include "common/DataPaths.h"
#include "common/DesktopOpener.h"
#include "common/ui/SaveFileDialog.h"
#include "forms/ui/VersionDiffWindow.h"
#include "forms/ui/VersionPickDlg.h"
#include "model_edit/SystemVersions.h"
#include "risk_analysis/ui/ResultTabView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace CommandId;

namespace
{
// The main window on two versions of the Brake model: version 1 as built, version 2 with a
// hazard Slip added below Sub, the accident Derail removed and Signal's Yes probability
// lowered from 0.5 to 0.25. Overspeed: TCR 1.2 -> 0.5; Slip: 0.2 (HR 2e-6, S 1e5); Fire 0.1.
struct CCompareFixture : CShellFixture
{
    // Row ids of the built model, used to edit its rows and to open its system.
    CBrakeModel model;
    // What CopyAsOldVersion returned for the copy; 0 until the constructor sets it.
    int oldVersion = 0;

    // With changed false the two versions stay identical, so a comparison window's heading says
    // they are the same.
    explicit CCompareFixture(bool changed = true)
    {
        // The model is built before the copy so the copy holds it as built; the edits below land
        // on the live rows only.
        model = CBrakeModel::Build(db.Model());
        oldVersion = CopyAsOldVersion(db.Model(), model.system);
        if (changed)
        {
            AddSlip(db.Model(), model);
            // Derail's row is marked deleted rather than removed, and the comparison shows it as
            // removed.
            db.Model().MarkEventDeleted(model.derail);
            // Lowering Signal's Yes probability to 0.25 is what takes Overspeed's TCR from 1.2 to
            // 0.5.
            UpdateEvent(db.Model(), model.signal,
                        [](CEventTree& e) { e.Event_YesProbability = 0.25; });
        }
        // Opened after the edits, so the tree shows both versions as they now stand.
        Tree().OpenSystem(model.system, "Brake");
        // A report or saved file would otherwise be opened on the desktop; the stub only answers
        // true.
        CDesktopOpener::SetOpener([](const QUrl&) { return true; });
    }
    ~CCompareFixture()
    {
        // Restores the default opener for later tests in the same process.
        CDesktopOpener::SetOpener({});
        // Comparison windows are top-level and stay open after the command returns; deleting them
        // keeps a later test's Windows() from finding this test's windows.
        for (CVersionDiffWindow* window : Windows())
            delete window;
    }

    // The item of that label below the version item `version`.
    QTreeWidgetItem* ItemOf(const QString& version, const QString& label)
    {
        // The version's label occurs once in the tree, so the first exact match is the version
        // item.
        QTreeWidgetItem* root = Item(version);
        // Null when that version is not shown; the version item itself when the label is its own.
        if (!root || root->text(0) == label)
            return root;
        // The iterator runs depth-first past the root's own subtree into the following versions;
        // the RootOf check ends the walk there, so a label that also appears under another version
        // (Overspeed under both) is taken from this version only.
        for (QTreeWidgetItemIterator it(root); *it && CLeftView::RootOf(*it) == root; ++it)
        {
            if ((*it)->text(0) == label)
                return *it;
        }
        return nullptr;
    }

    // Static, so tests that build their own main window can count its comparison windows too.
    static QList<CVersionDiffWindow*> Windows()
    {
        QList<CVersionDiffWindow*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
        {
            if (auto* window = qobject_cast<CVersionDiffWindow*>(w))
                windows << window;
        }
        // Empty when no comparison window is open.
        return windows;
    }

    // Selects the version item of that label in the active tree, then as Compare.
    CVersionDiffWindow* CompareFrom(const QString& version, int pick = 0,
                                    QStringList* entries = nullptr, int* preselected = nullptr)
    {
        Tree().setCurrentItem(Item(version));
        // The command is offered only while the tree is the active view.
        frame.SetActiveView(&Tree());
        return Compare(pick, entries, preselected);
    }

    // Gives Compare with... on the selected version and picks the entry `pick` of the dialog
    // (-1: Cancel); the dialog's entries are kept.
    CVersionDiffWindow* Compare(int pick, QStringList* entries = nullptr,
                                int* preselected = nullptr)
    {
        // The dialog runs modally inside ExecuteCommand, so its handler must be queued first; it
        // answers from within that call.
        WhenModal(
            [pick, entries, preselected](QWidget* dialog)
            {
                auto* list = Child<QListWidget>(dialog, "versionList");
                QVERIFY(list);
                QCOMPARE(dialog->windowTitle(), QString("Compare with"));
                // The entries are read before any key moves the selection.
                if (entries)
                    for (int i = 0; i < list->count(); ++i)
                        *entries << list->item(i)->text();
                // Read before Home, so this is the row the dialog chose by itself.
                if (preselected)
                    *preselected = list->currentRow();
                if (pick < 0)
                {
                    // Escape cancels the dialog, so no window is opened.
                    QTest::keyClick(list, Qt::Key_Escape);
                    return;
                }
                // The keyboard alone picks a version: arrows, then Enter.
                QTest::keyClick(list, Qt::Key_Home);
                // Home then pick presses of Down: pick 1 lands on row 1.
                for (int i = 0; i < pick; ++i)
                    QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            });
        // The command's return value is ignored; whether a window appeared tells the outcome.
        frame.ExecuteCommand(CompareVersions);
        const QList<CVersionDiffWindow*> windows = Windows();
        // Null when the dialog was cancelled or no comparison window opened.
        return windows.isEmpty() ? nullptr : windows.last();
    }
};

// A default item has no brush; the invalid QColor() stands for that, so unchanged rows compare
// equal to QColor().
QColor ForegroundOf(const QTreeWidgetItem* item)
{
    return item->foreground(0).style() == Qt::NoBrush ? QColor() : item->foreground(0).color();
}

// The first item with exactly that label at any depth of the tree; null when none.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& label)
{
    const auto found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

class TestCompareVersions : public QObject
{
    Q_OBJECT

private slots:
    // Offered on a version item of the active tree only, in the Report menu and in the tree's
    // context menu alike; a read-only store does not stop it.
    void offeredOnAVersionOnly_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("treeActive");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("version") << "Brake (Version = 2)" << true << false << true;
        // Comparing only reads, so the read-only session leaves it enabled.
        QTest::newRow("version, read-only") << "Brake (Version = 1)" << true << true << true;
        QTest::newRow("subsystem") << "Sub" << true << false << false;
        QTest::newRow("hazard") << "Overspeed" << true << false << false;
        QTest::newRow("nothing selected") << "" << true << false << false;
        // The same version item with the results view active disables it.
        QTest::newRow("version, results active")
            << "Brake (Version = 2)" << false << false << false;
    }
    void offeredOnAVersionOnly()
    {
        QFETCH(QString, item);
        QFETCH(bool, treeActive);
        QFETCH(bool, readOnly);
        QFETCH(bool, enabled);
        CCompareFixture f;
        QVERIFY(f.ready);
        if (!item.isEmpty())
            f.Tree().setCurrentItem(f.Item(item));
        // Any view but the tree as the active one; the results tabs serve.
        f.frame.SetActiveView(treeActive ? static_cast<QWidget*>(&f.Tree()) : f.app.m_pResultTabs);
        f.app.m_Session.SetReadOnly(readOnly);
        QCOMPARE(f.frame.Action(CompareVersions)->isEnabled(), enabled);
        // The window action's text carries the & of its keyboard accelerator; the context menu's
        // entry below carries none.
        QCOMPARE(f.frame.Action(CompareVersions)->text(), QString("Compare &with..."));
        // The context menu is built only for a selected item in the active tree.
        if (item.isEmpty() || !treeActive)
            return;
        // The menu is owned here and deleted when the test ends.
        std::unique_ptr<QMenu> menu(f.Tree().CreateContextMenu(f.Item(item), nullptr));
        QAction* entry = nullptr;
        // The entry is recognised by its data holding the command id; the last match is kept.
        for (QAction* a : menu->actions())
            if (a->data().toInt() == CompareVersions)
                entry = a;
        QVERIFY(entry);
        QCOMPARE(entry->text(), QString("Compare with..."));
        QCOMPARE(entry->isEnabled(), enabled);
    }

    // The dialog lists the system's other live versions, the one before the selected offered
    // first; the comparison always runs from the older version to the newer.
    void dialogListsTheOtherVersions_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("pick");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("preselected");
        QTest::addColumn<QString>("title"); // of the result window; empty: none
        const QString v1 = "Brake (Version = 1)", v2 = "Brake (Version = 2)",
                      v3 = "Brake (Version = 3)";
        // From version 2 the one before, version 1, is row 0 and preselected; picking it compares
        // version 1 with 2.
        QTest::newRow("middle, the one before")
            << v2 << 0 << QStringList{v1, v3} << 0 << "Compare " + v1 + " with " + v2;
        // Picking version 3 still puts the older version first: 2 with 3.
        QTest::newRow("middle, the one after")
            << v2 << 1 << QStringList{v1, v3} << 0 << "Compare " + v2 + " with " + v3;
        // Version 1 has none before, so row 0 (version 2) is preselected; pick 1 takes version 3.
        QTest::newRow("first: none before")
            << v1 << 1 << QStringList{v2, v3} << 0 << "Compare " + v1 + " with " + v3;
        // From version 3 the one before, version 2, is row 1 and preselected; Cancel opens no
        // window.
        QTest::newRow("cancelled") << v3 << -1 << QStringList{v1, v2} << 1 << "";
    }
    void dialogListsTheOtherVersions()
    {
        QFETCH(QString, selected);
        QFETCH(int, pick);
        QFETCH(QStringList, entries);
        QFETCH(int, preselected);
        QFETCH(QString, title);
        // Unchanged versions: every heading checked below says they are the same.
        CCompareFixture f(false);
        QVERIFY(f.ready);
        // A third version: the copy of version 2 becomes 2, its rows 3.
        QVERIFY(CopyAsOldVersion(f.db.Model(), f.model.system));
        // Reopened so the tree shows the third version.
        f.Tree().OpenSystem(f.model.system, "Brake");
        // Cleared so only the status texts of this comparison are checked.
        f.prompter.Clear();

        QStringList listed;
        int current = -1;
        CVersionDiffWindow* window = f.CompareFrom(selected, pick, &listed, &current);
        QCOMPARE(listed, entries);
        QCOMPARE(current, preselected);
        if (title.isEmpty())
        {
            QVERIFY(!window);
            // A cancelled dialog leaves only this status text.
            QVERIFY(f.prompter.StatusTexts().contains("Comparison cancelled........."));
            return;
        }
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // The window is left open beside the main window, not modal.
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), title);
        // mid(8) drops "Compare " from the title: "Compare Brake (Version = 1) with Brake (Version
        // = 2)" gives "Brake (Version = 1) and Brake (Version = 2) are the same."
        QCOMPARE(Child<QLabel>(window, "heading")->text(),
                 title.mid(8).replace(" with ", " and ") + " are the same.");
    }

    // Only version 1 exists: the command still returns true, but opens no dialog or window and
    // says why instead.
    void onlyOneVersion()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        const CBrakeModel model = CBrakeModel::Build(f.db.Model());
        f.Tree().OpenSystem(model.system, "Brake");
        f.Tree().setCurrentItem(f.Item("Brake (Version = 1)"));
        f.frame.SetActiveView(&f.Tree());
        f.prompter.Clear();
        QVERIFY(f.frame.ExecuteCommand(CompareVersions));
        QVERIFY(CCompareFixture::Windows().isEmpty());
        QCOMPARE(f.prompter.Messages(),
                 QStringList{"Brake (Version = 1) has no other live version to compare with."});
    }

    // Each item of both versions once: added green, removed red and struck through, changed
    // amber, and the Change column says so in words; the fields of the selected item, an added
    // one's as they are and a removed one's as they were.
    void resultWindowShowsTheStates_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("struck");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QStringList>("fields"); // "key: old -> new"
        // The colours are read from the window's own table so these rows follow any change to it.
        const auto color = &CVersionDiffWindow::StateColor;
        // An added hazard has no old values; its delta is its own TCR, 0 to 0.2.
        QTest::newRow("added hazard")
            << "Slip"
            << "added" << color(CDiffTreeRows::State::Added) << false << "+2.000e-01 (hazard)"
            << QStringList{"title:  -> Slip", "rate:  -> 2e-06", "duration:  -> 1",
                           "mode:  -> manual", "status:  -> Open"};
        // Derail and Signal both show -7.000e-01, which equals Overspeed's 0.5 − 1.2; the removed
        // accident's fields are listed with their old values and empty new ones.
        QTest::newRow("removed accident")
            << "Yes: Derail"
            << "removed" << color(CDiffTreeRows::State::Removed) << true << "-7.000e-01 (hazard)"
            << QStringList{"title: Derail -> ", "probability: 0 -> ", "interaction: 2 -> ",
                           "cost: 500000 -> "};
        QTest::newRow("changed event")
            << "Signal"
            << "changed" << color(CDiffTreeRows::State::Changed) << false << "-7.000e-01 (hazard)"
            << QStringList{"yesProbability: 0.5 -> 0.25"};
        // Unchanged items have no change word, the default colour, no delta and no field rows.
        QTest::newRow("same accident") << "Yes: Collision"
                                       << "" << QColor() << false << "" << QStringList();
        QTest::newRow("same subsystem") << "Sub"
                                        << "" << QColor() << false << "" << QStringList();
    }
    void resultWindowShowsTheStates()
    {
        QFETCH(QString, label);
        QFETCH(QString, change);
        QFETCH(QColor, color);
        QFETCH(bool, struck);
        QFETCH(QString, delta);
        QFETCH(QStringList, fields);
        CCompareFixture f;
        QVERIFY(f.ready);
        // From version 2 the preselected pick is version 1, so version 1 is compared with 2.
        CVersionDiffWindow* window = f.CompareFrom("Brake (Version = 2)");
        QVERIFY(window);
        auto* tree = Child<QTreeWidget>(window, "changesTree");
        QTreeWidgetItem* item = Find(tree, label);
        QVERIFY(item);
        QCOMPARE(item->text(1), change);
        QCOMPARE(ForegroundOf(item), color);
        QCOMPARE(item->font(0).strikeOut(), struck);
        QCOMPARE(item->text(2), delta);

        // Selecting an item fills the fields table with it.
        tree->setCurrentItem(item);
        auto* table = Child<QTableWidget>(window, "fieldsTable");
        QStringList shown;
        // Each row holds key, old and new in columns 0, 1 and 2.
        for (int row = 0; row < table->rowCount(); ++row)
            shown << table->item(row, 0)->text() + ": " + table->item(row, 1)->text() + " -> " +
                         table->item(row, 2)->text();
        QCOMPARE(shown, fields);
    }

    // The risk per hazard of both versions, the totals, and the verdicts.
    void resultWindowShowsTheRisk()
    {
        CCompareFixture f;
        QVERIFY(f.ready);
        // Version 1's only other version is 2, so pick 0 compares 1 with 2 again.
        CVersionDiffWindow* window = f.CompareFrom("Brake (Version = 1)");
        QVERIFY(window);
        // The first change is selected, so its fields show at once.
        auto* tree = Child<QTreeWidget>(window, "changesTree");
        QVERIFY(tree->currentItem());
        // Signal's change comes first in the changes tree.
        QCOMPARE(tree->currentItem()->text(0), QString("Signal"));

        auto* risk = Child<QTableWidget>(window, "riskTable");
        QStringList rows;
        for (int row = 0; row < risk->rowCount(); ++row)
        {
            QStringList cells;
            for (int column = 0; column < risk->columnCount(); ++column)
                cells << risk->item(row, column)->text();
            rows << cells.join(" | ");
        }
        // Overspeed: 0.5 − 1.2 = −0.7, which is −58.3% of 1.2; Total: 0.8 − 1.3 = −0.5, −38.5% of
        // 1.3. Slip had no old TCR, so "none" and no percentage; the Total row has no verdict.
        QCOMPARE(rows,
                 (QStringList{"Brake / Overspeed | 1.200e+00 | 5.000e-01 | -7.000e-01 | -58.3% | "
                              "tolerable",
                              "Brake / Sub / Fire | 1.000e-01 | 1.000e-01 | 0.000e+00 | 0.0% | "
                              "tolerable",
                              "Brake / Sub / Slip | none | 2.000e-01 | +2.000e-01 |  | tolerable",
                              "Total | 1.300e+00 | 8.000e-01 | -5.000e-01 | -38.5% | "}));
        QCOMPARE(Child<QLabel>(window, "verdicts")->text(),
                 QString("No verdict against the ASPL changed."));
        // ΔTCR in sight at the window's own size, long items or not.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QHeaderView* header = tree->header();
        // Column 2 (ΔTCR) must begin inside the viewport and end within its width.
        QVERIFY(header->sectionViewportPosition(2) >= 0);
        QVERIFY(header->sectionViewportPosition(2) + header->sectionSize(2) <=
                tree->viewport()->width());
        // and must not be squeezed below the width its contents ask for.
        QVERIFY(header->sectionSize(2) >= header->sectionSizeHint(2));
        // Pictures are taken only when the variable names a folder.
        const QString shots = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
        if (!shots.isEmpty())
        {
            // The removed accident is selected so the picture shows its old fields.
            tree->setCurrentItem(Find(tree, "Yes: Derail"));
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(window->grab().save(QDir(shots).filePath("compare-brake.png")));
        }
    }

    // Saved as text or JSON, the comparison is what quillon diff prints, byte for byte.
    void savingWritesWhatQuillonDiffPrints_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("suggested");
        // The suggested file name says which versions were compared, with the format's extension.
        QTest::newRow("text") << "saveTextButton"
                              << "text"
                              << "changes v1 to v2.txt";
        QTest::newRow("json") << "saveJsonButton"
                              << "json"
                              << "changes v1 to v2.json";
    }
    void savingWritesWhatQuillonDiffPrints()
    {
        QFETCH(QString, button);
        QFETCH(QString, format);
        QFETCH(QString, suggested);
        CCompareFixture f;
        QVERIFY(f.ready);
        CVersionDiffWindow* window = f.CompareFrom("Brake (Version = 2)");
        QVERIFY(window);

        QTemporaryDir out;
        const QString path = out.filePath("saved");
        QString offered;
        // Stands in for the save dialog: records the name it proposes and answers with a path in
        // the temporary folder.
        CSaveFileDialog::SetAnswer(
            [&](QWidget*, const QString&, const QString& proposed, const QString&)
            {
                offered = proposed;
                return path;
            });
        // Restores the real dialog even when a check below ends the test early.
        const auto restore = qScopeGuard([] { CSaveFileDialog::SetAnswer({}); });
        f.prompter.Clear();
        QTest::mouseClick(Child<QPushButton>(window, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(QFileInfo(offered).fileName(), suggested);
        // No message means the file was written.
        QVERIFY(f.prompter.Messages().isEmpty());

        // quillon diff on the same data folder, same system and versions, same format.
        const CProgramRun diff =
            CQuillonProcess::Run({"--data", CDataPaths::Root(), "diff", "Brake", "--from", "1",
                                  "--to", "2", "--format", format});
        // The test expects exit code 1 from diff for these two differing versions.
        QCOMPARE(diff.exitCode, 1);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // Guards against both outputs being empty and still comparing equal.
        QVERIFY(bytes.contains("Slip"));
        QCOMPARE(bytes, diff.rawOut);
    }

    // A file that cannot be written says why, and leaves nothing behind.
    void saveFailureIsShown()
    {
        CCompareFixture f;
        QVERIFY(f.ready);
        CVersionDiffWindow* window = f.CompareFrom("Brake (Version = 2)");
        QVERIFY(window);
        QTemporaryDir out;
        // The path lies in a folder that does not exist, so the write fails.
        const QString path = out.filePath("missing/changes.txt");
        f.prompter.Clear();
        // Save is called directly, so no file dialog is involved.
        QVERIFY(!window->Save(path, CVersionDiffWindow::Format::Text));
        QCOMPARE(f.prompter.Messages().size(), 1);
        // Only the start is fixed: the native path and a newline; the reason that follows is
        // whatever the system gave.
        QVERIFY2(f.prompter.Messages().front().startsWith("Unable to save the comparison as " +
                                                          QDir::toNativeSeparators(path) + ".\n"),
                 qPrintable(f.prompter.Messages().front()));
        QVERIFY(!QFileInfo::exists(path));
    }

    // With more than one version, the report asks whether to close with the changes since an
    // earlier version, the one before offered first; Cancel gives no report.
    void reportAsksForTheChangeSection_data()
    {
        QTest::addColumn<int>("pick"); // -1: Cancel
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("section");
        // Row 1 is version 1, the one before.
        QTest::newRow("the version before") << 1 << true << true;
        // Row 0 is "No change section".
        QTest::newRow("no change section") << 0 << true << false;
        QTest::newRow("cancelled") << -1 << false << false;
    }
    void reportAsksForTheChangeSection()
    {
        QFETCH(int, pick);
        QFETCH(bool, written);
        QFETCH(bool, section);
        CCompareFixture f;
        QVERIFY(f.ready);
        // Reporting from a hazard item under version 2 still asks about the change section.
        f.Tree().setCurrentItem(f.ItemOf("Brake (Version = 2)", "Overspeed"));
        f.frame.SetActiveView(&f.Tree());
        QStringList entries;
        int preselected = -1;
        WhenModal("changeSectionDlg",
                  [&](QWidget* dialog)
                  {
                      auto* list = Child<QListWidget>(dialog, "versionList");
                      QVERIFY(list);
                      for (int i = 0; i < list->count(); ++i)
                          entries << list->item(i)->text();
                      preselected = list->currentRow();
                      if (pick < 0)
                      {
                          QTest::mouseClick(Child<QPushButton>(dialog, "cancelButton"),
                                            Qt::LeftButton);
                          return;
                      }
                      // The row is set directly, then OK clicked.
                      list->setCurrentRow(pick);
                      QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
                  });
        QVERIFY(f.frame.ExecuteCommand(Report));
        // "No change section" is always row 0, and the version before, row 1, is preselected.
        QCOMPARE(entries, (QStringList{"No change section", "Brake (Version = 1)"}));
        QCOMPARE(preselected, 1);
        const QStringList files = QDir(CDataPaths::ReportsDir()).entryList({"*.docx"}, QDir::Files);
        // Cancel writes no report; otherwise exactly one .docx.
        QCOMPARE(files.size(), written ? 1 : 0);
        if (!written)
            return;
        CDocxReader reader(QDir(CDataPaths::ReportsDir()).filePath(files.front()));
        // The paragraphs of the report's main part, to look for the section's headings.
        const QStringList paragraphs = CDocxReader::Paragraphs(reader.Part("word/document.xml"));
        QCOMPARE(paragraphs.contains("Changes since version 1"), section);
        // Slip, added in version 2, appears under the section only when it was asked for.
        QCOMPARE(paragraphs.contains("Hazard Sub / Slip"), section);
    }

    // The demonstration model's versions 1 and 2 compared in the window: the changes and every
    // hazard's TCR, saved as quillon diff prints them. With QUILLON_SCREENSHOT_DIR set, the
    // dialog and the window are saved there as pictures, to look at.
    void demoVersions()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Writes the demonstration model into the temporary folder.
        QCOMPARE(CQuillonProcess::Run({"--data", dir.path(), "demo"}).exitCode, 0);
        const QString shots = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
        const QString name = "Onboard Braking and Train Separation Protection";
        CRecordingPrompter prompter;
        const QString previousRoot = CDataPaths::Root();
        // The main window below opens the demo's data; the guard puts the old root back however
        // the test ends.
        CDataPaths::SetRoot(dir.path());
        const auto restore = qScopeGuard([&] { CDataPaths::SetRoot(previousRoot); });
        {
            // Built without the fixture, so on the demo's data rather than fresh stores.
            CQuillonToolSetApp app;
            CMainFrame frame{app};
            QVERIFY(app.InitDatabases() && frame.Create());
            CShellCommands::InstallAll(app, frame);
            // A fixed size, so the pictures have the same dimensions on each run.
            frame.resize(1280, 800);
            frame.show();
            CSystemVersions versions;
            QVERIFY(versions.Read(*app.m_pModelStore, name));
            // The demo holds exactly two versions of the system.
            QCOMPARE(versions.All().size(), 2);
            app.m_pSystemTree->OpenSystem(versions.All().last().sysId, name);
            // The label the tree gives version 2 of that name.
            const auto found = app.m_pSystemTree->findItems(CSystemVersions::Label(name, 2),
                                                            Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            app.m_pSystemTree->setCurrentItem(found.first());
            frame.SetActiveView(app.m_pSystemTree);

            WhenModal(
                [&](QWidget* dialog)
                {
                    auto* list = Child<QListWidget>(dialog, "versionList");
                    QVERIFY(list);
                    // From version 2 the one before, version 1, is preselected; Return takes it.
                    QCOMPARE(list->currentItem()->text(), CSystemVersions::Label(name, 1));
                    if (!shots.isEmpty())
                        QVERIFY(dialog->grab().save(QDir(shots).filePath("compare-dialog.png")));
                    QTest::keyClick(list, Qt::Key_Return);
                });
            QVERIFY(frame.ExecuteCommand(CompareVersions));
            const QList<CVersionDiffWindow*> windows = CCompareFixture::Windows();
            QCOMPARE(windows.size(), 1);
            // No fixture deletes this window, so it is owned here.
            std::unique_ptr<CVersionDiffWindow> window(windows.front());
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            auto* tree = Child<QTreeWidget>(window.get(), "changesTree");
            int changed = 0;
            // Every item with a change word counts, at any depth.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                changed += (*it)->text(1).isEmpty() ? 0 : 1;
            const CProgramRun diff = CQuillonProcess::Run(
                {"--data", dir.path(), "diff", name, "--from", "1", "--to", "2"});
            QCOMPARE(diff.exitCode, 1);
            // The window's text is what diff prints, byte for byte.
            QCOMPARE(window->Contents(CVersionDiffWindow::Format::Text), diff.rawOut);
            // One line per change between the two header lines and the TCR lines.
            QCOMPARE(changed, diff.out.split('\n')
                                  .filter(QRegularExpression("^(added|removed|"
                                                             "renamed|moved|"
                                                             "changed) "))
                                  .size());
            // Rules out both counts being zero.
            QVERIFY(changed > 0);
            auto* risk = Child<QTableWidget>(window.get(), "riskTable");
            QVERIFY(risk->rowCount() > 1);
            // The last row of the risk table is the total.
            QCOMPARE(risk->item(risk->rowCount() - 1, 0)->text(), QString("Total"));
            if (!shots.isEmpty())
            {
                // The first change of a hazard, so that its fields show.
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->text(1) == "changed" && !(*it)->text(2).isEmpty())
                    {
                        tree->setCurrentItem(*it);
                        break;
                    }
                // Lets the window repaint with the selected item's fields before the picture.
                QTest::qWait(200);
                QVERIFY(window->grab().save(QDir(shots).filePath("compare-window.png")));
                // Return accepts the preselected row, the version before, so the report gets its
                // change section.
                WhenModal(
                    "changeSectionDlg",
                    [&](QWidget* dialog)
                    {
                        QVERIFY(
                            dialog->grab().save(QDir(shots).filePath("report-changes-dialog.png")));
                        QTest::keyClick(Child<QListWidget>(dialog, "versionList"), Qt::Key_Return);
                    });
                // The report would be opened on the desktop; the stub holds only for this command.
                CDesktopOpener::SetOpener([](const QUrl&) { return true; });
                frame.SetActiveView(app.m_pSystemTree);
                QVERIFY(frame.ExecuteCommand(Report));
                CDesktopOpener::SetOpener({});
                const QStringList reports =
                    QDir(CDataPaths::ReportsDir()).entryList({"*.docx"}, QDir::Files);
                QCOMPARE(reports.size(), 1);
                // The report is kept beside the pictures.
                QFile::copy(QDir(CDataPaths::ReportsDir()).filePath(reports.front()),
                            QDir(shots).filePath("demo-report.docx"));
            }
        }
    }

    // One version only: the report asks nothing.
    void reportOfASingleVersionAsksNothing()
    {
        CShellFixture f;
        QVERIFY(f.ready);
        // Reset by the guard however the test ends.
        CDesktopOpener::SetOpener([](const QUrl&) { return true; });
        const auto restore = qScopeGuard([] { CDesktopOpener::SetOpener({}); });
        const CBrakeModel model = CBrakeModel::Build(f.db.Model());
        f.Tree().OpenSystem(model.system, "Brake");
        f.Tree().setCurrentItem(f.Item("Brake (Version = 1)"));
        f.frame.SetActiveView(&f.Tree());
        // No dialog handler is queued here; exactly one report is written.
        QVERIFY(f.frame.ExecuteCommand(Report));
        QCOMPARE(QDir(CDataPaths::ReportsDir()).entryList({"*.docx"}, QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestCompareVersions)
#include "tst_CompareVersions.moc"
