/*
 * Tests CFormRows, which lays out labelled fields in a grid: it makes each label the buddy of its
 * field, names the field for accessibility from the label in one of three Naming modes, and links
 * the tab order row by row. The second test creates its widgets in reverse of the expected order,
 * then walks nextInFocusChain from the first field to check that Tab follows the rows and not the
 * order of creation.
 */
#include "common/ui/FormRows.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The rows every form is laid out with: what a label names, and the keyboard's path.
class TestFormRows : public QObject
{
    Q_OBJECT
private slots:
    void accessibleNames_data()
    {
        QTest::addColumn<int>("naming");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // Label copies the text exactly, with its spaces, brackets and asterisk.
        QTest::newRow("as written") << int(CFormRows::Naming::Label) << " Hazard Duration  (D) *"
                                    << " Hazard Duration  (D) *";
        // Simplified collapses runs of blanks into one space.
        QTest::newRow("simplified") << int(CFormRows::Naming::Simplified) << "Event   Description"
                                    << "Event Description";
        // Plain also drops the & mnemonic, the asterisk, the colon and trailing blanks.
        QTest::newRow("plain") << int(CFormRows::Naming::Plain) << "Accident &Name* :"
                               << "Accident Name";
        QTest::newRow("plain, trailing blank")
            << int(CFormRows::Naming::Plain) << "Accident Name : "
            << "Accident Name";
    }
    void accessibleNames()
    {
        QFETCH(int, naming);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QWidget form;
        auto* grid = new QGridLayout(&form);
        // Only the naming option is set; the other options keep their defaults.
        CFormRows rows(&form, grid, {.naming = CFormRows::Naming(naming)});
        auto* edit = new QLineEdit(&form);
        QLabel* caption = rows.AddRow(label, edit);
        // As buddy, the field receives focus when the label's shortcut is used.
        QCOMPARE(caption->buddy(), edit);
        QCOMPARE(edit->accessibleName(), name);
    }

    // Rows top to bottom, a composite field box by box, what follows a field after it, then
    // the buttons; whatever order the controls were made in.
    void tabOrderFollowsTheRows()
    {
        QWidget form;
        // Created in the reverse of the expected tab order, so an order that follows creation
        // fails.
        auto* buttons = new QPushButton(QStringLiteral("Save"), &form);
        auto* text = new QPlainTextEdit(&form);
        auto* pair = new CNumberPairEdit(QStringLiteral("rate"), QStringLiteral("Rate"), &form);
        auto* pick = new QPushButton(QStringLiteral("....."), &form);
        auto* name = new QLineEdit(&form);
        name->setObjectName(QStringLiteral("name"));
        auto* grid = new QGridLayout(&form);
        CFormRows rows(&form, grid);
        // .after puts the pick button right after the name field in the tab order.
        rows.AddRow(QStringLiteral("Name"), name, {.after = pick});
        auto* pairRow = new QWidget(&form);
        auto* pairLayout = new QHBoxLayout(pairRow);
        pairLayout->addWidget(pair);
        pairLayout->addWidget(new QLabel(QStringLiteral("Per"), pairRow));
        QLabel* rateLabel = rows.AddRow(QStringLiteral("Rate"), pairRow,
                                        {.focusTarget = pair->Mantissa(), .named = false});
        rows.AddRow(QStringLiteral("Notes"), text, {.objectName = QStringLiteral("notes")});
        // The buttons follow the last row's field.
        rows.ContinueTabOrder({buttons});

        QCOMPARE(rateLabel->buddy(), pair->Mantissa());
        QCOMPARE(pair->Mantissa()->accessibleName(), QString("Rate"));
        QCOMPARE(text->objectName(), QString("notes"));
        QList<QWidget*> expected;
        expected << name << pick << pair->Mantissa() << pair->Exponent() << text << buttons;
        QList<QWidget*> order{name};
        while (order.size() < expected.size())
        {
            QWidget* next = order.last()->nextInFocusChain();
            // Widgets that Tab passes over are skipped: those without tab focus and those
            // forwarding focus through a proxy.
            while (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy())
                next = next->nextInFocusChain();
            order << next;
        }
        QCOMPARE(order, expected);
    }
};

QTEST_MAIN(TestFormRows)
#include "tst_FormRows.moc"
