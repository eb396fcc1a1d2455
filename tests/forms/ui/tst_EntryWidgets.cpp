/*
 * Qt Test cases for the form entry widgets: the line edits that filter keystrokes, the two-box
 * mantissa and exponent number pair, the image button's layout arithmetic and painting, and the
 * form button box. Each data-driven slot has a _data slot that QtTest runs first, and the rows it
 * adds are read back with QFETCH. Widgets are shown before keys are sent. Tests that move focus or
 * grab pixels first wait for the window to be exposed. The number-pair check reports to a
 * CRecordingPrompter so its messages can be compared afterwards.
 */
#include "RecordingPrompter.h"
#include "common/ui/FormButtonBox.h"
#include "common/ui/ImageButton.h"
#include "forms/NumberField.h"
#include "forms/ui/ExpEditbox.h"
#include "forms/ui/IntegerEditBox.h"
#include "forms/ui/NumberPairEdit.h"
#include "forms/ui/NumericEditBox.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class TestEntryWidgets : public QObject
{
    Q_OBJECT
private:
    // Maps a data-row kind to a filtering edit box. Any string other than "numeric" or "exp"
    // yields the integer box, so the "integer" rows rely on that fallback. The box is returned as
    // its QLineEdit base so one test body can drive all three.
    static std::unique_ptr<QLineEdit> MakeBox(const QString& kind)
    {
        if (kind == "numeric")
            return std::make_unique<CNumericEditBox>();
        if (kind == "exp")
            return std::make_unique<CExpEditbox>();
        return std::make_unique<CIntegerEditBox>();
    }

private slots:
    void TypedCharactersAreFiltered_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // Each row types the whole string one key at a time, and expected is what the filter lets
        // through. For example, "1.5e-6x" loses e, - and x, which leaves "1.56".
        QTest::newRow("numeric keeps digits and points") << "numeric"
                                                         << "1.5e-6x"
                                                         << "1.56";
        QTest::newRow("numeric drops signs") << "numeric"
                                             << "+-2"
                                             << "2";
        // The filter judges single characters and not the resulting number, so a second decimal
        // point still gets in.
        QTest::newRow("numeric keeps a second point") << "numeric"
                                                      << "0.5.1"
                                                      << "0.5.1";
        // Unlike the numeric box, the exponent box accepts + and - but drops the point, so
        // "+-12.3" becomes "+-123".
        QTest::newRow("exponent keeps signs") << "exp"
                                              << "+-12.3"
                                              << "+-123";
        QTest::newRow("exponent drops letters and space") << "exp"
                                                          << "e 5"
                                                          << "5";
        QTest::newRow("integer digits only") << "integer"
                                             << "-12.5+"
                                             << "125";
    }
    void TypedCharactersAreFiltered()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto box = MakeBox(kind);
        // Shown so the widget is live when the synthesized key events reach it.
        box->show();
        QTest::keyClicks(box.get(), typed);
        QCOMPARE(box->text(), expected);
        // Digits of other scripts are not ours either.
        QTest::sendKeyEvent(QTest::Press, box.get(), Qt::Key_unknown, QString(QChar(0x0663)),
                            Qt::NoModifier);
        // The event carries Qt::Key_unknown and only the character as its text, so this checks
        // filtering on the text. The contents must still equal expected.
        QCOMPARE(box->text(), expected);
    }

    // Only typing is filtered: text from the program or the clipboard arrives as it is, and
    // editing keys keep working.
    void PastedAndSetTextIsNotFiltered()
    {
        for (const QString kind : {"numeric", "exp", "integer"})
        {
            auto box = MakeBox(kind);
            box->show();
            // setText does not go through key filtering, so signs, letters and the exponent marker
            // all stay.
            box->setText(QStringLiteral("-1.5e+x"));
            QCOMPARE(box->text(), QStringLiteral("-1.5e+x"));
            box->clear();
            // insert() is programmatic as well and is not filtered.
            box->insert(QStringLiteral("abc"));
            QCOMPARE(box->text(), QStringLiteral("abc"));
            // Editing keys produce no printable text but must still work. Backspace removes c,
            // then Home and Delete remove a, which leaves b.
            QTest::keyClick(box.get(), Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("ab"));
            QTest::keyClick(box.get(), Qt::Key_Home);
            QTest::keyClick(box.get(), Qt::Key_Delete);
            QCOMPARE(box->text(), QStringLiteral("b"));
        }
        CNumericEditBox box;
        box.show();
        QApplication::clipboard()->setText(QStringLiteral("+7-"));
        // The paste step runs only when the clipboard really took the text, because some
        // environments keep no clipboard. Otherwise it is skipped without failing.
        if (QApplication::clipboard()->text() == QStringLiteral("+7-"))
        {
            // Ctrl+V pastes through the edit without filtering, so both signs survive.
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box.text(), QStringLiteral("+7-"));
        }
    }

    void NumberPairShowsAndReadsValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mantissa");
        QTest::addColumn<QString>("exponent");
        // The mantissa is shown with six decimals and the exponent as a sign and at least two
        // digits, so 0.0000025 appears as 2.500000 and -06.
        QTest::newRow("small") << 0.0000025 << "2.500000"
                               << "-06";
        // Zero is shown with a positive exponent, +00.
        QTest::newRow("zero") << 0.0 << "0.000000"
                              << "+00";
        QTest::newRow("large") << 25000.0 << "2.500000"
                               << "+04";
        // An exponent that needs three digits widens to three instead of being cut.
        QTest::newRow("three-digit exponent") << 1e-150 << "1.000000"
                                              << "-150";
    }
    void NumberPairShowsAndReadsValues()
    {
        QFETCH(double, value);
        QFETCH(QString, mantissa);
        QFETCH(QString, exponent);
        CNumberPairEdit pair(QStringLiteral("rate"), QStringLiteral("Initial Hazard Rate"));
        pair.SetValue(value);
        QCOMPARE(pair.MantissaText(), mantissa);
        QCOMPARE(pair.ExponentText(), exponent);
        // Value() rebuilds the number from the two texts, and the round trip must give back
        // exactly the same double.
        QCOMPARE(pair.Value(), value);
    }

    void NumberPairIsTypedAndChecked()
    {
        // Records what Check reports, so the message text can be compared without a dialog.
        CRecordingPrompter prompter;
        QWidget form;
        auto* pair = new CNumberPairEdit(QStringLiteral("duration"),
                                         QStringLiteral("Hazard Duration"), &form);
        form.show();
        // Focus and typing need the window to be mapped first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Child object names are the pair's name plus Mantissa or Exponent. The accessible names
        // use the label, with " exponent" added for the second box.
        QCOMPARE(pair->Mantissa()->objectName(), QStringLiteral("durationMantissa"));
        QCOMPARE(pair->Exponent()->objectName(), QStringLiteral("durationExponent"));
        QCOMPARE(pair->Mantissa()->accessibleName(), QStringLiteral("Hazard Duration"));
        QCOMPARE(pair->Exponent()->accessibleName(), QStringLiteral("Hazard Duration exponent"));

        QTest::keyClicks(pair->Mantissa(), QStringLiteral("2.5"));
        QTest::keyClicks(pair->Exponent(), QStringLiteral("-6"));
        // Typing "2.5" and "-6" gives 2.5e-6. That passes the hazard-duration check, which then
        // reports nothing.
        QVERIFY(pair->Check(CNumberField::HazardDuration()));
        QCOMPARE(pair->Value(), 0.0000025);
        QVERIFY(prompter.entries.isEmpty());

        // A pasted minus sign is caught by the check, shown once, and the texts stay as typed.
        pair->Mantissa()->setText(QStringLiteral("-5"));
        QVERIFY(!pair->Check(CNumberField::HazardDuration()));
        QCOMPARE(prompter.Messages(),
                 QStringList{"The \"Hazard Duration\" field cannot take negative values"});
        QCOMPARE(pair->MantissaText(), QStringLiteral("-5"));
        QCOMPARE(pair->ExponentText(), QStringLiteral("-6"));
    }

    void NumberPairTabOrderGoesMantissaThenExponent()
    {
        QWidget form;
        auto* before = new QLineEdit(&form);
        auto* pair = new CNumberPairEdit(QStringLiteral("aspl"), QStringLiteral("ASPL"), &form);
        auto* after = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(before);
        layout->addWidget(pair);
        layout->addWidget(after);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Focus starts on the edit before the pair. Three Tabs must reach the mantissa, then the
        // exponent, then the edit after the pair.
        before->setFocus();
        QList<QWidget*> visited;
        for (int i = 0; i < 3; ++i)
        {
            // Each Tab goes to whichever widget holds focus at that moment, so the real focus
            // chain is followed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited, (QList<QWidget*>{pair->Mantissa(), pair->Exponent(), after}));
    }

    void ImageButtonLayout_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("focus");
        // A 100 x 40 button with a 20-pixel picture.
        const QRect whole(0, 0, 100, 40);
        // inset is the rectangle at (4,4) of size 92x32: the whole button minus 4 pixels on each
        // side. Most rows expect it as the focus rectangle.
        const QRect inset = whole.adjusted(4, 4, -4, -4);
        // Right-aligned picture: x 74 = 100 - 6 - 20, and y 10 centres 20 pixels in 40. The text
        // area runs from the 6-pixel margin to left of the picture, and here the focus rectangle
        // follows the text.
        QTest::newRow("forms: right, v-centred, text beside, focus on text")
            << 0x27 << QRect(74, 10, 20, 20) << QRect(QPoint(6, 6), QPoint(67, 33))
            << QRect(QPoint(6, 6), QPoint(67, 33));
        QTest::newRow("left, v-centred, text beside")
            << 0x05 << QRect(6, 10, 20, 20) << QRect(QPoint(32, 6), QPoint(93, 33)) << inset;
        // With no style bits, the picture sits at the 6-pixel margin and the text rectangle is the
        // whole button.
        QTest::newRow("no bits: top left, text over the button")
            << 0x00 << QRect(6, 6, 20, 20) << whole << inset;
        // Bottom-aligned picture: y 14 = 40 - 6 - 20, and the text band is the strip from y 6 to 7
        // above it.
        QTest::newRow("bottom, text band above")
            << 0x09 << QRect(6, 14, 20, 20) << QRect(QPoint(6, 6), QPoint(93, 7)) << inset;
        // Horizontal centring gives x 40 = (100 - 20) / 2, and the text band below spans y 32 to
        // 33.
        QTest::newRow("h-centred top, text band below")
            << 0x11 << QRect(40, 6, 20, 20) << QRect(QPoint(6, 32), QPoint(93, 33)) << inset;
        QTest::newRow("h-centred v-centred") << 0x14 << QRect(40, 10, 20, 20) << whole << inset;
    }
    void ImageButtonLayout()
    {
        QFETCH(int, style);
        QFETCH(QRect, image);
        QFETCH(QRect, text);
        QFETCH(QRect, focus);
        // ComputeLayout is static and needs no widget, so the geometry is checked without any
        // painting.
        const CImageButton::CLayout layout = CImageButton::ComputeLayout(QSize(100, 40), 20, style);
        QCOMPARE(layout.image, image);
        QCOMPARE(layout.text, text);
        QCOMPARE(layout.focus, focus);
    }

    void ImageButtonCentringKeepsItsMinimumOffsets()
    {
        // A button smaller than its picture: centring never goes closer than 4 to the border.
        const auto layout = CImageButton::ComputeLayout(QSize(10, 10), 20, 0x14);
        QCOMPARE(layout.image.topLeft(), QPoint(4, 4));
        // A 10-pixel-tall button with a 20-pixel picture also keeps the picture's top at 6 instead
        // of letting it go negative.
        QCOMPARE(CImageButton::ComputeLayout(QSize(30, 10), 20, 0x08).image.top(), 6);
    }

    void ImageButtonLooks()
    {
        // Both a null image and the integer form of SetButtonImage must report failure, each on a
        // throwaway button.
        QVERIFY(!CImageButton().SetButtonImage(QImage(), Qt::magenta));
        QVERIFY(!CImageButton().SetButtonImage(4711, Qt::magenta));

        QWidget form;
        auto* box = new CFormButtonBox(&form);
        // The form gets a 20-pixel margin so the whole box is on screen when it is grabbed.
        form.resize(box->sizeHint() + QSize(20, 20));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        CImageButton* save = box->Save();
        QCOMPARE(save->ImageStyle(), CImageButton::FormStyle);
        // The button's name comes from accessibleName when that is set, or else from its text with
        // the & mnemonic marker removed.
        QCOMPARE(save->accessibleName().isEmpty() ? save->text().remove('&')
                                                  : save->accessibleName(),
                 QStringLiteral("Save"));
        QVERIFY(save->isDefault());

        // Magenta is see-through: no magenta pixel reaches the screen.
        const QImage normal = save->grab().toImage();
        // Scans every pixel of the normal grab. Any pixel exactly equal to the magenta key colour
        // fails the test.
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                QVERIFY(normal.pixel(x, y) != CImageButton::Magenta);

        // Focused: a black frame around the whole button; disabled: no black rectangle at all.
        save->setFocus();
        // QTRY_VERIFY retries, because the focus change can arrive only after the event loop has
        // run.
        QTRY_VERIFY(save->hasFocus());
        const QImage focused = save->grab().toImage();
        // The midpoints of the left and top edges are sampled as pixels of the frame.
        QCOMPARE(focused.pixel(0, focused.height() / 2), qRgb(0, 0, 0));
        QCOMPARE(focused.pixel(focused.width() / 2, 0), qRgb(0, 0, 0));
        save->setEnabled(false);
        const QImage disabled = save->grab().toImage();
        // When disabled, the left edge must not be black, and the whole grab must differ from the
        // normal look.
        QVERIFY(disabled.pixel(0, disabled.height() / 2) != qRgb(0, 0, 0));
        QVERIFY(disabled != normal);

        // Pressed: the picture moves one pixel right and down.
        CImageButton* cancel = box->Cancel();
        // Cancel's unpressed grab is the reference image.
        const QImage up = cancel->grab().toImage();
        cancel->setDown(true);
        const QImage down = cancel->grab().toImage();
        const QRect image =
            CImageButton::ComputeLayout(cancel->size(), 20, CImageButton::FormStyle).image;
        // The picture rectangle moved by (1,1) in the pressed grab must match the unmoved
        // rectangle in the unpressed grab. Both are cropped to the same 19x18 corner before
        // comparing.
        QCOMPARE(down.copy(image.translated(1, 1)).copy(0, 0, 19, 18),
                 up.copy(image).copy(0, 0, 19, 18));
    }

    void FormButtonsAreClickedByKeyboard()
    {
        QWidget form;
        auto* box = new CFormButtonBox(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Space on the focused Help button must emit HelpClicked exactly once.
        QSignalSpy help(box, &CFormButtonBox::HelpClicked);
        box->Help()->setFocus();
        QTest::keyClick(box->Help(), Qt::Key_Space);
        QCOMPARE(help.count(), 1);
    }
};

QTEST_MAIN(TestEntryWidgets)
#include "tst_EntryWidgets.moc"
