/*
 * Checks the three result tabs of CResultTabView: their labels, headings, widths and look, and how
 * one ResultRow is spread over them. Each tab's list is a CResultListView fetched by index through
 * GetList, and small helpers read back its headings, widths and cell texts. The system name comes
 * from a callable given to the constructor, and it is read again for each result row added.
 * Expected widths are the set-up widths raised to what each heading needs, so the checks hold in
 * any font. FitColumnsToRows widens only for longer cell texts, and ClearResults empties every
 * list and restores its set-up widths.
 */
#include "risk_analysis/ui/ResultListView.h"
#include "risk_analysis/ui/ResultTabView.h"

#include <QHeaderView>
#include <QtTest>

namespace
{
// Heading texts by logical column, so moving a section does not change this list.
QStringList Headers(const QTableWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << list.horizontalHeaderItem(i)->text();
    return out;
}

QList<int> Widths(const QTableWidget& list)
{
    QList<int> out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << list.columnWidth(i);
    return out;
}

// The widths a list is set up with: those given, or wider where a heading needs more in the
// font of the day.
QList<int> SetUpWidths(const QTableWidget& list, QList<int> given)
{
    // Example: a given width of 50 under "Version" stays 50 unless the header's size hint for that
    // column is larger, say 58, in which case 58 is expected.
    for (int i = 0; i < given.size(); ++i)
        given[i] = std::max(given[i], list.horizontalHeader()->sectionSizeHint(i));
    return given;
}

QStringList RowTexts(const QTableWidget& list, int row)
{
    QStringList out;
    for (int i = 0; i < list.columnCount(); ++i)
        out << list.item(row, i)->text();
    return out;
}

// Each text carries its symbol (HR1, A11, C11, S11, CR11, AR11), so a cell shows which field
// filled it.
ResultRow SampleRow()
{
    ResultRow r;
    r.HazardNumber = "1";
    r.HazardLabel = "H1 = Overspeed";
    r.RateText = "HR1 = 1.000e-06 Per Train Mile";
    r.AccidentLabel = "A11 = Collision";
    r.ProbabilityText = "C11 = 5.000e-01";
    r.CostText = "S11 = 1000000.00 Dollars";
    r.RiskText = "CR11 = 1.000e+00 Dollars/Train Mile";
    r.LimitText = "1.000e+00 Dollars/Train Mile";
    r.AccidentRateText = "AR11 = 1.000e-06 Per Train Mile";
    r.TotalRiskText = "1.000e+00 Dollars/Train Mile";
    // Differs from HazardNumber "1", so the Version and Hazard Number columns cannot be mistaken
    // for each other.
    r.VersionText = "2";
    return r;
}
} // namespace

class TestResultTabView : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a tab index, its label, its headings in logical order, and its widths before
    // heading hints are applied.
    void columns_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("result") << 0 << "Result"
                                << QStringList{"System Name", "Version", "Hazard Number",
                                               "Hazard Name(Hj)", "Total Collective Risk"}
                                << QList<int>{120, 60, 100, 180, 160};
        QTest::newRow("accident rates") << 1 << "Accident Rates"
                                        << QStringList{"Version",
                                                       "Hazard Number",
                                                       "Hazard Name(Hj)",
                                                       "Initial Hazard Rate(HRj)",
                                                       "Accident(Ajk)",
                                                       "Accident Probability(Cjk)",
                                                       "Accident Rate(ARjk)"}
                                        << QList<int>{50, 100, 190, 170, 200, 110, 180};
        QTest::newRow("collective risks") << 2 << "Collective Risks"
                                          << QStringList{"Version",
                                                         "Hazard Number",
                                                         "Hazard Name(Hj)",
                                                         "Initial Hazard Rate(HRj)",
                                                         "Adjusted Cost Per Mile",
                                                         "Collective risk(CRjk)"}
                                          << QList<int>{50, 100, 190, 170, 105, 190};
    }
    void columns()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        QFETCH(QStringList, headers);
        QFETCH(QList<int>, widths);
        // The system name plays no part in headings or widths here.
        CResultTabView tabs([] { return QString("Brake"); });
        QCOMPARE(tabs.tabText(tab), label);
        CResultListView* list = tabs.GetList(tab);
        // GetView and GetList return the same widget for a tab.
        QCOMPARE(tabs.GetView(tab), list);
        QCOMPARE(Headers(*list), headers);
        QCOMPARE(Widths(*list), SetUpWidths(*list, widths));
        // Headings longer than their columns can be read in full from their tooltips.
        for (int i = 0; i < list->columnCount(); ++i)
            QCOMPARE(list->horizontalHeaderItem(i)->toolTip(), headers[i]);
        QVERIFY(list->horizontalHeader()->sectionsMovable());
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(list->showGrid());
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The inactive highlight is expected to match the active one, so a selected row looks the
        // same when the list loses focus.
        QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(list->palette().color(QPalette::Base), QColor(186, 224, 226));
        QCOMPARE(list->palette().color(QPalette::Inactive, QPalette::Highlight),
                 list->palette().color(QPalette::Active, QPalette::Highlight));
    }

    void rowsCarryTheRunTexts()
    {
        QString systemName = "Brake";
        // Captured by reference: the second result row gets "Other", which shows the name is read
        // when each row is added, not when the view is built.
        CResultTabView tabs([&] { return systemName; });
        const ResultRow r = SampleRow();
        tabs.AddAccidentRateRow(r);
        tabs.AddCollectiveRiskRow(r);
        tabs.AddResultRow(r);
        systemName = "Other";
        tabs.AddResultRow(r);
        // Result tab order: system name, VersionText, HazardNumber, HazardLabel, TotalRiskText.
        QCOMPARE(RowTexts(*tabs.GetList(0), 0), QStringList({"Brake", "2", "1", "H1 = Overspeed",
                                                             "1.000e+00 Dollars/Train Mile"}));
        QCOMPARE(tabs.GetList(0)->item(1, 0)->text(), QString("Other"));
        QCOMPARE(
            RowTexts(*tabs.GetList(1), 0),
            QStringList({"2", "1", "H1 = Overspeed", "HR1 = 1.000e-06 Per Train Mile",
                         "A11 = Collision", "C11 = 5.000e-01", "AR11 = 1.000e-06 Per Train Mile"}));
        // CostText lands under the "Adjusted Cost Per Mile" heading.
        QCOMPARE(RowTexts(*tabs.GetList(2), 0),
                 QStringList({"2", "1", "H1 = Overspeed", "HR1 = 1.000e-06 Per Train Mile",
                              "S11 = 1000000.00 Dollars", "CR11 = 1.000e+00 Dollars/Train Mile"}));
        // The blue foreground and left alignment are set on the item itself, not only through the
        // palette.
        QCOMPARE(tabs.GetList(1)->item(0, 0)->foreground().color(), QColor(0, 0, 255));
        QCOMPARE(tabs.GetList(1)->item(0, 0)->textAlignment() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignLeft));

        tabs.ClearResults();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tabs.GetList(i)->rowCount(), 0);
        // Only tabs 0 to 2 exist; index 3 yields a null list.
        QVERIFY(!tabs.GetList(3));
    }

    void columnsWidenToLongTextsOnly()
    {
        CResultTabView tabs([] { return QString("A system name far longer than its column"); });
        ResultRow r = SampleRow();
        r.VersionText = "1";
        tabs.AddResultRow(r);
        // Column 0 must grow past its set-up 120 to hold the long system name.
        tabs.FitColumnsToRows();
        CResultListView* list = tabs.GetList(0);
        QVERIFY(list->columnWidth(0) > 120);
        const QList<int> setUp = SetUpWidths(*list, {120, 60, 100, 180, 160});
        QCOMPARE(list->columnWidth(1), setUp[1]); // "1" fits: the set-up width stays
        // Emptied, the list is back at its set-up widths.
        tabs.ClearResults();
        QCOMPARE(Widths(*list), setUp);
    }

    void reorderingColumnsChangesOnlyTheDisplay()
    {
        CResultTabView tabs([] { return QString("Brake"); });
        tabs.AddResultRow(SampleRow());
        CResultListView* list = tabs.GetList(0);
        // Moves logical column 0 to visual position 4; item(row, column) still takes logical
        // indices.
        list->horizontalHeader()->moveSection(0, 4);
        QCOMPARE(list->horizontalHeader()->visualIndex(0), 4);
        QCOMPARE(list->item(0, 0)->text(), QString("Brake"));
        tabs.AddResultRow(SampleRow());
        // Rows added after the move are still filled by logical column, so the hazard label stays
        // in logical column 3.
        QCOMPARE(list->item(1, 3)->text(), QString("H1 = Overspeed"));
    }
};

QTEST_MAIN(TestResultTabView)
#include "tst_ResultTabView.moc"
