// SPDX-License-Identifier: MIT
// The calculator window driven by real key and mouse events: its layout, the focus and the tab
// order, the keys on each control, and what a screen reader finds.

#include "field/tintspinedit.h"
#include "platform/tcontrols.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFontInfo>
#include <QSignalSpy>

#include <cstdlib>

using windowtest::backtab;
using windowtest::focusName;
using windowtest::press;
using windowtest::type;

// Each slot works on a fresh active window from showForm(), and every test starts with the focus
// in Spin1.
class WindowLayoutTest : public QObject, private windowtest::WindowFixture {
    Q_OBJECT

private slots:
    void init() { showForm(); }
    void cleanup() { closeForm(); }

    void designedLayout();
    void controlGeometry_data();
    void controlGeometry();
    void captionsStayClearOfEachOther();
    void initialTexts();

    void focusOnActivation();
    void tabOrder_data();
    void tabOrder();
    void arrowKeysOnButton_data();
    void arrowKeysOnButton();
    void labelsNeverTakeFocus();

    void keysOnControls_data();
    void keysOnControls();

    void accessibleControls_data();
    void accessibleControls();
};

// ---------------------------------------------------------------------------------------------
// Layout

void WindowLayoutTest::designedLayout()
{
    // The layout below holds at the designed text height only.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form_->font().pixelSize(), 11);
    QCOMPARE(TForm::TextHeight(form_->font()), 13);

    // Matches the application title that windowtest::run sets.
    QCOMPARE(form_->windowTitle(), QStringLiteral("Kelvarin"));
    QCOMPARE(form_->size(), QSize(325, 188));
    QCOMPARE(form_->minimumSize(), QSize(325, 188));
    // The minimum, maximum and current sizes are all equal, so the window cannot be resized.
    QCOMPARE(form_->maximumSize(), QSize(325, 188));
    QCOMPARE(form_->pos(), QPoint(519, 129));
}

void WindowLayoutTest::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("caption"); // sized to its caption: only left and top are kept

    // clang-format off
    QTest::newRow("Spin1")   << "Spin1"   << QRect(192, 32, 100, 21)  << false;
    QTest::newRow("Spin2")   << "Spin2"   << QRect(192, 56, 100, 21)  << false;
    QTest::newRow("Spin3")   << "Spin3"   << QRect(192, 80, 100, 21)  << false;
    QTest::newRow("Edit1")   << "Edit1"   << QRect(192, 112, 100, 21) << false;
    QTest::newRow("Button1") << "Button1" << QRect(24, 144, 273, 25)  << false;
    QTest::newRow("Label4")  << "Label4"  << QRect(16, 32, 163, 24)   << true;
    QTest::newRow("Label2")  << "Label2"  << QRect(56, 56, 129, 24)   << true;
    QTest::newRow("Label1")  << "Label1"  << QRect(72, 80, 113, 24)   << true;
    QTest::newRow("Label3")  << "Label3"  << QRect(96, 112, 93, 24)   << true;
    // clang-format on
}

void WindowLayoutTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(bool, caption);

    auto *control = form_->findChild<QWidget *>(name);
    QVERIFY(control);
    // Fields, the result box and the button must fill their designed rectangle exactly and use the
    // 11-pixel font.
    if (!caption) {
        QCOMPARE(control->geometry(), designed);
        QCOMPARE(control->font().pixelSize(), 11);
        return;
    }
    QCOMPARE(control->pos(), designed.topLeft());
    // Captions use a 19-pixel font and take their own size hint. Their width may differ from the
    // designed one by up to 6 pixels, so Label4 (designed 163) passes from 157 to 169.
    QCOMPARE(control->font().pixelSize(), 19);
    QCOMPARE(control->size(), control->sizeHint());
    QVERIFY2(std::abs(control->width() - designed.width()) <= 6,
             qPrintable(QStringLiteral("caption width %1, designed %2")
                            .arg(control->width())
                            .arg(designed.width())));
}

void WindowLayoutTest::captionsStayClearOfEachOther()
{
    // The client area is taken at origin (0, 0) with the form's size, which is the frame the
    // children's geometry is measured in.
    const QRect client(QPoint(0, 0), form_->size());
    const QList<QWidget *> controls = form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Nine direct children: the three fields, the result box, the button and four captions, as
    // listed in controlGeometry_data.
    QCOMPARE(controls.size(), 9);
    for (const QWidget *control : controls) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        // 192 is the left edge of every field, so a caption must end at or before it.
        if (qobject_cast<const TLabel *>(control))
            QVERIFY2(control->x() + control->width() <= 192,
                     qPrintable(control->objectName() + QStringLiteral(" runs under a field")));
        // Every pair is checked, each one twice, and no two controls may overlap.
        for (const QWidget *other : controls)
            if (other != control)
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" overlaps ") +
                                    other->objectName()));
    }
}

void WindowLayoutTest::initialTexts()
{
    QCOMPARE(form_->Label4->text(), QStringLiteral("Thickness in nches"));
    QCOMPARE(form_->Label2->text(), QStringLiteral("Width in inches"));
    QCOMPARE(form_->Label1->text(), QStringLiteral("Length in feet"));
    QCOMPARE(form_->Label3->text(), QStringLiteral("Board Foot"));
    QCOMPARE(form_->Button1->text(), QStringLiteral("Calculate Board Foot"));
    QCOMPARE(form_->Spin1->text(), QStringLiteral("0"));
    QCOMPARE(form_->Spin2->text(), QStringLiteral("0"));
    QCOMPARE(form_->Spin3->text(), QStringLiteral("0"));
    QCOMPARE(form_->Edit1->text(), QString());
}

// ---------------------------------------------------------------------------------------------
// Focus

void WindowLayoutTest::focusOnActivation()
{
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    // On activation Spin1 gets the focus with its whole "0" selected.
    QCOMPARE(form_->Spin1->editor().selectedText(), QStringLiteral("0"));
}

void WindowLayoutTest::tabOrder_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("visits");

    // clang-format off
    QTest::newRow("Tab")       << false << QStringList{"Spin2", "Spin3", "Button1", "Edit1", "Spin1", "Spin2"};
    QTest::newRow("Shift+Tab") << true  << QStringList{"Edit1", "Button1", "Spin3", "Spin2", "Spin1", "Edit1"};
    // clang-format on
}

void WindowLayoutTest::tabOrder()
{
    QFETCH(bool, backward);
    QFETCH(QStringList, visits);

    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    for (const QString &expected : visits) {
        if (backward)
            backtab();
        else
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), expected);
    }
}

void WindowLayoutTest::arrowKeysOnButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("goesTo");

    // clang-format off
    QTest::newRow("Left")  << int(Qt::Key_Left)  << "Spin3";
    QTest::newRow("Up")    << int(Qt::Key_Up)    << "Spin3";
    QTest::newRow("Right") << int(Qt::Key_Right) << "Edit1";
    QTest::newRow("Down")  << int(Qt::Key_Down)  << "Edit1";
    // clang-format on
}

void WindowLayoutTest::arrowKeysOnButton()
{
    QFETCH(int, key);
    QFETCH(QString, goesTo);

    // Three Tabs from Spin1 reach the button.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Button1"));
    // Left and Up go back to Spin3, while Right and Down go on to Edit1.
    press(key);
    QCOMPARE(focusName(), goesTo);
    QCOMPARE(form_->Edit1->text(), QString()); // moving on is not a press
}

void WindowLayoutTest::labelsNeverTakeFocus()
{
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Spin2"));
    // Each caption refuses the focus, and a click on it leaves the focus in Spin2.
    for (QLabel *label : {form_->Label1, form_->Label2, form_->Label3, form_->Label4}) {
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(focusName(), QStringLiteral("Spin2"));
    }
}

// ---------------------------------------------------------------------------------------------
// Keys on each control: only the button calculates

void WindowLayoutTest::keysOnControls_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("calculates");

    // clang-format off
    QTest::newRow("Return on the button")       << "Button1" << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter on the button") << "Button1" << int(Qt::Key_Enter)  << true  << true;
    QTest::newRow("Space on the button")        << "Button1" << int(Qt::Key_Space)  << false << true;
    QTest::newRow("Escape on the button")       << "Button1" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Return in a field")          << "Spin1"   << int(Qt::Key_Return) << false << false;
    QTest::newRow("keypad Enter in a field")    << "Spin3"   << int(Qt::Key_Enter)  << true  << false;
    QTest::newRow("Escape in a field")          << "Spin2"   << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Return in the result box")   << "Edit1"   << int(Qt::Key_Return) << false << false;
    QTest::newRow("Escape in the result box")   << "Edit1"   << int(Qt::Key_Escape) << false << false;
    // clang-format on
}

void WindowLayoutTest::keysOnControls()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, calculates);

    // With thickness 2, width 6 and length 8 a calculation writes "8 BF".
    typeDimensions(QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("8"));
    QTest::mouseClick(form_->Edit1, Qt::LeftButton);
    QCOMPARE(focusName(), QStringLiteral("Edit1"));
    // Text typed into the result box marks it, so a calculation would show by replacing it.
    type(QStringLiteral("typed"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("typed"));

    auto *widget = form_->findChild<QWidget *>(target);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), target);

    QSignalSpy clicked(form_->Button1, &QAbstractButton::clicked);
    // Keypad Enter is sent with KeypadModifier, as a real keypad key would be.
    press(key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicked.count(), calculates ? 1 : 0);
    QCOMPARE(form_->Edit1->text(), calculates ? QStringLiteral("8 BF") : QStringLiteral("typed"));
    // No key commits or changes the dimensions, and the focus stays on the target.
    QCOMPARE(form_->Spin1->text(), QStringLiteral("2"));
    QCOMPARE(form_->Spin2->text(), QStringLiteral("6"));
    QCOMPARE(form_->Spin3->text(), QStringLiteral("8"));
    QCOMPARE(focusName(), target);
}

// What a screen reader finds: each box named by the caption beside it and labelled by it, each
// field described by its unit and range, the button by its caption, the fields with their value;
// the window itself is an application window.
void WindowLayoutTest::accessibleControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("labelledBy"); // the caption's object name

    // clang-format off
    QTest::newRow("Spin1")   << "Spin1"   << "Thickness in nches"   << int(QAccessible::SpinBox)      << true  << "inches, 0 to 100" << "Label4";
    QTest::newRow("Spin2")   << "Spin2"   << "Width in inches"      << int(QAccessible::SpinBox)      << true  << "inches, 0 to 100" << "Label2";
    QTest::newRow("Spin3")   << "Spin3"   << "Length in feet"       << int(QAccessible::SpinBox)      << true  << "feet, 0 to 100"   << "Label1";
    QTest::newRow("Edit1")   << "Edit1"   << "Board Foot"           << int(QAccessible::EditableText) << false << ""                 << "Label3";
    QTest::newRow("Button1") << "Button1" << "Calculate Board Foot" << int(QAccessible::Button)       << false << ""                 << "";
    QTest::newRow("window")  << "TForm1"  << "Kelvarin"             << int(QAccessible::Window)       << false << ""                 << "";
    // clang-format on
}

void WindowLayoutTest::accessibleControls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, hasValue);
    QFETCH(QString, description);
    QFETCH(QString, labelledBy);

    // The window is not its own child, so it is matched by its object name.
    QWidget *widget =
        control == form_->objectName() ? form_.get() : form_->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
    // The accessible name must not carry the mnemonic marker of a caption.
    QVERIFY(!iface->text(QAccessible::Name).contains(QLatin1Char('&')));
    QCOMPARE(iface->valueInterface() != nullptr, hasValue);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QStringList labels;
    // Collects the object names of the controls that label this one. Only the Label relation is
    // asked for.
    for (const auto &[label, relation] : iface->relations(QAccessible::Label))
        labels << label->object()->objectName();
    QCOMPARE(labels, labelledBy.isEmpty() ? QStringList() : QStringList{labelledBy});
    if (hasValue) {
        // Only the three spin fields have rows with a value, so the cast matches the widget.
        auto *spin = static_cast<TIntSpinEdit *>(widget);
        spin->setText(QStringLiteral("42"));
        QCOMPARE(iface->valueInterface()->currentValue().toInt(), 42);
        // Start 0 and end -1 ask for the whole text.
        QCOMPARE(iface->textInterface()->text(0, -1), QStringLiteral("42"));
        QCOMPARE(iface->valueInterface()->maximumValue().toInt(), 100);
        // Setting the value through the interface updates the field's text.
        iface->valueInterface()->setCurrentValue(7);
        QCOMPARE(spin->text(), QStringLiteral("7"));
        // Editing through assistive technology follows the field's rules: whole or nothing.
        iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("1a"));
        // "1a" is rejected as a whole, so the text stays "7". "12" is accepted and replaces the
        // one character.
        QCOMPARE(spin->text(), QStringLiteral("7"));
        iface->editableTextInterface()->replaceText(0, 1, QStringLiteral("12"));
        QCOMPARE(spin->text(), QStringLiteral("12"));
    }
}

int main(int argc, char **argv)
{
    // run() sets the title "Kelvarin", which the window's accessible name is checked against.
    return windowtest::run<WindowLayoutTest>(argc, argv);
}

#include "window_layout_test.moc"
