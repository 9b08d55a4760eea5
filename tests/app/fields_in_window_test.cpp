// SPDX-License-Identifier: MIT
// The three dimension fields in the calculator window: how the focus arrives, where the wheel
// goes, the insert mode they share, and what the calculation reads from a field edited through
// its menu while another field has the focus.

#include "Unit1.h"
#include "field/tintspinedit.h"
#include "fieldtestsupport.h"
#include "platform/tapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using fieldtest::keysFrom;
using fieldtest::menuAction;
using fieldtest::notationOf;

namespace {

// A widget that notes the wheel turns it receives.
class WheelRecorder : public QWidget {
public:
    using QWidget::QWidget;
    // Vertical angle deltas in the order they arrived, so a test can check that this widget got
    // exactly the turns sent to it.
    QList<int> received;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        received << event->angleDelta().y();
        // Accepting the event stops it here, so the parent window never sees the turn and only
        // this recorder counts it.
        event->accept();
    }
};

} // namespace

// QTest runs each slot against a fresh calculator window built in init() and destroyed in
// cleanup(). For a slot with a matching _data() slot, that data slot runs first and supplies the
// rows the slot fetches.
class FieldsInWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void designedSettings();
    void focusArrival_data();
    void focusArrival();
    void windowActivatedAgainSelectsAll();
    void wheelGoesToTheFocusedField_data();
    void wheelGoesToTheFocusedField();
    void insertModeIsShared();
    void enterInAFieldDoesNothing();
    void rightButtonLeavesTheFocus();
    void wheelWithoutFocusStepsNothing();
    void wheelOverAnotherWindowStaysThere();
    void onlyTheLeftButtonTakesTheButtonsFocus_data();
    void onlyTheLeftButtonTakesTheButtonsFocus();
    void unfocusedPasteIsReadByTheCalculation();
    void unfocusedUndoDoesNotCommit();

private:
    // Looks a field up by object name in the current window. It gives null when no child has that
    // name.
    TIntSpinEdit *field(const QString &name) const
    {
        return form_->findChild<TIntSpinEdit *>(name);
    }
    // A failed QVERIFY here marks the test failed but returns only from this helper, not from the
    // calling test.
    void focus(QWidget *widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QVERIFY(widget->hasFocus());
    }

    // Owns the window of the running test. cleanup() resets it so that nothing carries over into
    // the next row.
    std::unique_ptr<TForm1> form_;
};

void FieldsInWindowTest::init()
{
    form_ = TForm::Create<TForm1>();
    form_->show();
    // The focus and activation tests below need the window to be active before they start.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Keeps text left by an earlier test from enabling Paste or reaching a field.
    QGuiApplication::clipboard()->clear();
}

void FieldsInWindowTest::cleanup()
{
    form_.reset();
    // The edit mode is static and shared by every field, as insertModeIsShared shows. A test that
    // leaves Overwrite on would change how later typing lands, so the default is restored here.
    TIntSpinEdit::setEditMode(field::EditMode::Insert);
}

void FieldsInWindowTest::designedSettings()
{
    // All three fields must carry the same designed properties, and each starts with the text "0".
    for (TIntSpinEdit *spin : {form_->Spin1, form_->Spin2, form_->Spin3}) {
        QCOMPARE(spin->CaretBlinkRate(), 530);
        QCOMPARE(spin->MinValue(), 0);
        QCOMPARE(spin->MaxValue(), 100);
        QCOMPARE(spin->LineSize(), 1);
        QCOMPARE(spin->PageSize(), 10);
        QVERIFY(spin->SpinBtnDiag());
        QCOMPARE(spin->text(), QStringLiteral("0"));
    }
}

void FieldsInWindowTest::focusArrival_data()
{
    QTest::addColumn<QString>("how");
    // In the expected strings, brackets mark the selected text and a bar marks the caret.
    QTest::addColumn<QString>("expected"); // Spin2 holding "42"

    // clang-format off
    QTest::newRow("tab")                            << "tab"        << "[42]";
    QTest::newRow("shift+tab")                      << "backtab"    << "[42]";
    QTest::newRow("press at the start of the text") << "text start" << "|42";
    QTest::newRow("press past the end of the text") << "text end"   << "42|";
    // A step of LineSize 1 turns 42 into 43.
    QTest::newRow("press on the spin button")       << "spin"       << "|43"; // all selected, then a step
    // clang-format on
}

void FieldsInWindowTest::focusArrival()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);

    TIntSpinEdit *spin = form_->Spin2;
    spin->setText(QStringLiteral("42"));
    // Both rectangles are in the field's own coordinates, which is what mouseClick on the field
    // expects.
    const QRect area = spin->textAreaRect();
    // Going 2 pixels in from the corner puts the press inside the button rather than on its edge.
    const QPoint button = spin->spinButtonRect().topLeft() + QPoint(2, 2);
    // Each case starts with the focus on a neighbour, so Spin2 really gains the focus. Tab from
    // Spin1 and Backtab from Spin3 both land on it.
    if (how == QLatin1String("tab")) {
        focus(form_->Spin1);
        QTest::keyClick(form_->Spin1, Qt::Key_Tab);
    } else if (how == QLatin1String("backtab")) {
        focus(form_->Spin3);
        QTest::keyClick(form_->Spin3, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == QLatin1String("text start")) {
        focus(form_->Spin1);
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(area.left(), area.center().y()));
    } else if (how == QLatin1String("text end")) {
        focus(form_->Spin1);
        // area.right() lies well past the two digits of "42", so the caret goes after the last
        // digit.
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(area.right(), area.center().y()));
    } else {
        focus(form_->Spin1);
        QTest::mouseClick(spin, Qt::LeftButton, {}, button);
    }
    QVERIFY(spin->hasFocus());
    QCOMPARE(notationOf(spin->editor()), expected);
}

void FieldsInWindowTest::windowActivatedAgainSelectsAll()
{
    TIntSpinEdit *spin = form_->Spin2;
    focus(spin);
    // Typing "42" and then Left leaves the caret between the digits with nothing selected, which
    // the whole-selection check below can tell apart.
    keysFrom(QStringLiteral("42{Left}")).simulate(spin);
    QCOMPARE(notationOf(spin->editor()), QStringLiteral("4|2"));

    QWidget other;
    other.resize(100, 50);
    other.show();
    // Activating another top-level window takes the focus away from the form.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!spin->hasFocus());
    // Losing the focus commits the typed text, so the committed value is now 42.
    QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*spin), 42);

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(spin->hasFocus());
    // When the window comes back, Spin2 gets the focus again with all of its text selected, not
    // with the earlier caret.
    QCOMPARE(notationOf(spin->editor()), QStringLiteral("[42]"));
}

void FieldsInWindowTest::wheelGoesToTheFocusedField_data()
{
    QTest::addColumn<QString>("target"); // the widget under the pointer
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("expected"); // Spin2, which has the focus, from "50"

    // clang-format off
    QTest::newRow("over the field itself")               << "Spin2"         << QList<int>{120}        << "51";
    QTest::newRow("over the button")                     << "Button1"       << QList<int>{120}        << "51";
    QTest::newRow("over another field")                  << "Spin3"         << QList<int>{-120}       << "49";
    QTest::newRow("over the result box")                 << "Edit1"         << QList<int>{240}        << "52";
    QTest::newRow("over a caption")                      << "Label1"        << QList<int>{-120, -120} << "48";
    QTest::newRow("over the window")                     << "TForm1"        << QList<int>{120}        << "51";
    // Half notches add up even when they go to different widgets: 60 + 60 makes one step. A single
    // 60, as in the last row, steps nothing.
    QTest::newRow("halves over two widgets")             << "Button1,Spin1" << QList<int>{60, 60}     << "51";
    QTest::newRow("half over the field, half elsewhere") << "Spin2,Spin3"   << QList<int>{-60, -60}   << "49";
    QTest::newRow("half a notch")                        << "Button1"       << QList<int>{60}         << "50";
    // clang-format on
}

void FieldsInWindowTest::wheelGoesToTheFocusedField()
{
    QFETCH(QString, target);
    QFETCH(QList<int>, deltas);
    QFETCH(QString, expected);

    TIntSpinEdit *spin = form_->Spin2;
    focus(spin);
    spin->setText(QStringLiteral("50"));
    // Names pair with the deltas by position. When there are fewer names than deltas, std::min
    // reuses the last name.
    const QStringList targets = target.split(QLatin1Char(','));
    for (qsizetype i = 0; i < deltas.size(); ++i) {
        const QString name = targets.at(std::min(i, targets.size() - 1));
        // The window is not its own child, so findChild cannot find it and it is matched by object
        // name instead.
        QWidget *under =
            name == form_->objectName() ? form_.get() : form_->findChild<QWidget *>(name);
        QVERIFY2(under, qPrintable(name));
        const QPointF at = QRectF(under->rect()).center();
        QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, deltas.at(i)),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event straight to the widget under the pointer. Any move of the
        // turn to the focused field must therefore come from the application's own event handling.
        QApplication::sendEvent(under, &event);
    }
    QCOMPARE(spin->text(), expected);
    QVERIFY(spin->hasFocus());
    // Spin1 and Spin3 staying at "0" shows that a field under the pointer does not take a turn
    // meant for the focused one.
    QCOMPARE(form_->Spin1->text(), QStringLiteral("0"));
    QCOMPARE(form_->Spin3->text(), QStringLiteral("0"));
}

void FieldsInWindowTest::insertModeIsShared()
{
    // Insert is the mode at the start of every test, because cleanup() restores it.
    QCOMPARE(TIntSpinEdit::editMode(), field::EditMode::Insert);
    form_->Spin2->setText(QStringLiteral("123"));
    form_->Spin3->setText(QStringLiteral("456"));

    focus(form_->Spin1);
    QTest::keyClick(form_->Spin1, Qt::Key_Insert);
    QCOMPARE(TIntSpinEdit::editMode(), field::EditMode::Overwrite);
    QTest::keyClick(form_->Spin1, Qt::Key_Tab);
    // Tab selects all of "123" and Home clears the selection with the caret at the start. In
    // Overwrite mode the 9 then replaces the 1, giving "923".
    keysFrom(QStringLiteral("{Home}9")).simulate(form_->Spin2);
    QCOMPARE(notationOf(form_->Spin2->editor()), QStringLiteral("9|23"));

    // Insert pressed in a different field flips the same shared mode back, so in Spin3 the 7 goes
    // in before "456".
    QTest::keyClick(form_->Spin2, Qt::Key_Insert);
    QCOMPARE(TIntSpinEdit::editMode(), field::EditMode::Insert);
    QTest::keyClick(form_->Spin2, Qt::Key_Tab);
    keysFrom(QStringLiteral("{Home}7")).simulate(form_->Spin3);
    QCOMPARE(notationOf(form_->Spin3->editor()), QStringLiteral("7|456"));

    // Insert with a modifier is no switch.
    keysFrom(QStringLiteral("{Ctrl+Shift+Ins}{Alt+Ins}")).simulate(form_->Spin3);
    QCOMPARE(TIntSpinEdit::editMode(), field::EditMode::Insert);
}

void FieldsInWindowTest::enterInAFieldDoesNothing()
{
    // An empty result box makes any calculation set off by Enter show up.
    form_->Edit1->setText(QString());
    focus(form_->Spin2);
    keysFrom(QStringLiteral("7{Return}{Enter}{Ctrl+Return}")).simulate(form_->Spin2);
    QVERIFY(form_->Spin2->hasFocus());
    QCOMPARE(notationOf(form_->Spin2->editor()), QStringLiteral("7|"));
    // Return, keypad Enter and Ctrl+Return neither commit nor move the focus, so the committed
    // value is still 0 while the text reads "7".
    QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*form_->Spin2), 0);
    QCOMPARE(form_->Edit1->text(), QString());
}

// With no control focused (the window inactive, say), a wheel turn over a field changes nothing.
void FieldsInWindowTest::wheelWithoutFocusStepsNothing()
{
    form_->Spin2->setText(QStringLiteral("50"));
    // This relies on init() having left a widget with the focus. Clearing it leaves the window
    // active but with no focused control.
    QApplication::focusWidget()->clearFocus();
    QVERIFY(!QApplication::focusWidget());
    // Each widget gets two notches, which would be two steps if the wheel reached a field.
    for (QWidget *under :
         {static_cast<QWidget *>(form_->Spin2), static_cast<QWidget *>(form_->Button1)}) {
        const QPointF at = QRectF(under->rect()).center();
        QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &event);
    }
    QCOMPARE(form_->Spin2->text(), QStringLiteral("50"));
    QCOMPARE(form_->Spin1->text(), QStringLiteral("0"));
}

// The wheel goes to the focused control of the pointer's own window only: a turn over another
// window of the application is that window's.
void FieldsInWindowTest::wheelOverAnotherWindowStaysThere()
{
    QWidget other;
    other.setGeometry(400, 300, 120, 80);
    // Parented to the second window, so it is destroyed along with that window when the test ends.
    auto *recorder = new WheelRecorder(&other);
    recorder->setGeometry(10, 10, 100, 60);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Showing the other window can take the activation, so the form is made active again. The
    // pointer's window is then the inactive one.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    focus(form_->Spin2);
    form_->Spin2->setText(QStringLiteral("50"));

    const QPointF at = QRectF(recorder->rect()).center();
    QWheelEvent event(at, recorder->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(recorder, &event);

    // The recorder got exactly the one notch, and the focused field in the active form did not
    // step.
    QCOMPARE(recorder->received, QList<int>{120});
    QCOMPARE(form_->Spin2->text(), QStringLiteral("50"));
}

// A press of the left button on the calculate button takes the focus, so the field commits;
// other buttons leave the focus, and the field's text, where they were.
void FieldsInWindowTest::onlyTheLeftButtonTakesTheButtonsFocus_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("takesFocus");
    QTest::addColumn<QString>("fieldAfter");

    // clang-format off
    QTest::newRow("left")   << Qt::LeftButton   << true  << "100";
    // With the focus left in Spin1 nothing commits, so "150" stays as typed.
    QTest::newRow("right")  << Qt::RightButton  << false << "150";
    QTest::newRow("middle") << Qt::MiddleButton << false << "150";
    // clang-format on
}

void FieldsInWindowTest::onlyTheLeftButtonTakesTheButtonsFocus()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, takesFocus);
    QFETCH(QString, fieldAfter);

    focus(form_->Spin1);
    QTest::keyClicks(form_->Spin1, QStringLiteral("150"));
    QTest::mouseClick(form_->Button1, button);
    QCOMPARE(form_->Button1->hasFocus(), takesFocus);
    QCOMPARE(form_->Spin1->hasFocus(), !takesFocus);
    QCOMPARE(form_->Spin1->text(), fieldAfter);
}

void FieldsInWindowTest::rightButtonLeavesTheFocus()
{
    focus(form_->Spin1);
    TIntSpinEdit *spin = form_->Spin2;
    const QPoint onText = spin->textAreaRect().center();
    // A point just inside the spin button, next to the point in the middle of the text.
    const QPoint onButton = spin->spinButtonRect().topLeft() + QPoint(2, 2);

    QTest::mousePress(spin, Qt::RightButton, {}, onButton);
    QTest::mouseRelease(spin, Qt::RightButton, {}, onButton);
    // A right press on the button neither opens a menu nor steps the value, which stays "0".
    QVERIFY(!QApplication::activePopupWidget()); // no menu over the spin button
    QCOMPARE(spin->text(), QStringLiteral("0"));

    QTest::mousePress(spin, Qt::RightButton, {}, onText);
    // The right press does not take the focus from Spin1.
    QVERIFY(form_->Spin1->hasFocus());
    QVERIFY(!QApplication::activePopupWidget()); // the menu comes on release
    QTest::mouseRelease(spin, Qt::RightButton, {}, onText);
    // QTRY_VERIFY polls, because the menu may only appear after the event loop runs.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // After the menu closes, the focus goes back to Spin1, not to the field whose menu it was.
    QTRY_VERIFY(form_->Spin1->hasFocus());
    QVERIFY(!spin->hasFocus());
}

void FieldsInWindowTest::unfocusedPasteIsReadByTheCalculation()
{
    // Thickness 1 and length 12. Spin1 keeps the focus, so Spin2 is only ever edited through its
    // menu.
    form_->Spin1->setText(QStringLiteral("1"));
    form_->Spin3->setText(QStringLiteral("12"));
    focus(form_->Spin1);
    QGuiApplication::clipboard()->setText(QStringLiteral("5000"));

    TIntSpinEdit *spin = form_->Spin2;
    {
        // Each menu lives only inside its block. Select All comes first so that Paste replaces the
        // whole "0".
        std::unique_ptr<QMenu> menu(spin->createContextMenu());
        menuAction(menu.get(), QStringLiteral("Select All"))->trigger();
    }
    {
        std::unique_ptr<QMenu> menu(spin->createContextMenu());
        QAction *paste = menuAction(menu.get(), QStringLiteral("Paste"));
        QVERIFY(paste->isEnabled());
        paste->trigger();
    }
    QCOMPARE(spin->text(), QStringLiteral("5000"));
    // The menu edit is not committed: the committed value stays 0, and the text is not clamped to
    // MaxValue.
    QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*spin), 0);
    QVERIFY(form_->Spin1->hasFocus());

    // The click moves the focus from Spin1, which Spin2 never had, so nothing is committed in
    // Spin2.
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // "5,000 BF" rather than the result of the committed 0 shows that the calculation reads the
    // field's text.
    QCOMPARE(form_->Edit1->text(), QStringLiteral("5,000 BF"));
    QCOMPARE(spin->text(), QStringLiteral("5000"));
}

void FieldsInWindowTest::unfocusedUndoDoesNotCommit()
{
    TIntSpinEdit *spin = form_->Spin2;
    focus(form_->Spin1);
    // Tab selects the "0" of Spin2, so the typed "30" replaces it.
    QTest::keyClick(form_->Spin1, Qt::Key_Tab);
    QTest::keyClicks(spin, QStringLiteral("30"));
    QTest::keyClick(spin, Qt::Key_Tab); // commits 30
    QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*spin), 30);
    focus(form_->Spin1);

    // The menu is built while Spin1 has the focus. Undo is enabled by the typing history of Spin2.
    std::unique_ptr<QMenu> menu(spin->createContextMenu());
    QAction *undo = menuAction(menu.get(), QStringLiteral("Undo"));
    QVERIFY(undo->isEnabled());
    undo->trigger(); // takes back the "0" typed last
    QCOMPARE(spin->text(), QStringLiteral("3"));
    // Undo changes only the text, so the committed value stays 30.
    QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*spin), 30);
    QVERIFY(form_->Spin1->hasFocus());

    form_->Spin1->setText(QStringLiteral("2"));
    form_->Spin3->setText(QStringLiteral("12"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // With thickness 2 and length 12, the result "6 BF" comes from the text "3" and not from the
    // committed 30.
    QCOMPARE(form_->Edit1->text(), QStringLiteral("6 BF"));
}

int main(int argc, char *argv[])
{
    // Unlike windowtest::run, this main sets no application title.
    TApplication app(argc, argv);
    FieldsInWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fields_in_window_test.moc"
