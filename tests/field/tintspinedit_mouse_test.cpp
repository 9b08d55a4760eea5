// SPDX-License-Identifier: MIT
// One dimension field on a bare window, driven by the mouse: presses and double clicks on the
// text, drops, the spin button's parts, a press and a held button, and the wheel.

#include "tintspinedit_fixture.h"

#include <QMimeData>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWheelEvent>

using fieldtest::dropText;
using fieldtest::inButton;
using fieldtest::keysFrom;
using fieldtest::notationOf;

// Test class that takes the fixture as a private base. The base's showHost and closeHost bracket
// each row, and it also supplies the host_, field_ and focusWith used below.
class FieldMouseTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    // Qt runs this before each test function and before each data row, so every row starts from a
    // freshly shown host.
    void init() { showHost(); }
    // Runs after each row, so no row sees the focus, text or held state that another row left
    // behind.
    void cleanup() { closeHost(); }

    void mouseOnText_data();
    void mouseOnText();
    void drop_data();
    void drop();
    void refusedDropKeepsTheSelection();
    void spinButtonParts_data();
    void spinButtonParts();
    void spinButtonIgnoresOtherButtonsAndTheText();
    void spinPressTakesTheFocus();
    void spinButtonRepeatsWhileHeld();
    void spinButtonHeldStopsAtMaximum();
    void wheel_data();
    void wheel();
};

// ---------------------------------------------------------------------------------------------
// Mouse on the text

void FieldMouseTest::mouseOnText_data()
{
    QTest::addColumn<int>("charactersBefore"); // where to press: after this many; -1 far right
    // When true, a double click follows the single click at the same point.
    QTest::addColumn<bool>("doubleClick");
    // Chooses whether the field or the host's other widget holds the focus when the mouse comes.
    QTest::addColumn<bool>("focusedBefore");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("press at start")            << 0  << false << false << "|12345";
    // In unfocused rows a press gives the field the focus and puts the caret at the pressed gap,
    // instead of selecting everything; with 2 the press lands between the 2 and the 3.
    QTest::newRow("press inside")              << 2  << false << false << "12|345";
    QTest::newRow("press past the end")        << -1 << false << false << "12345|";
    // A press in a field that already has the focus also just moves the caret, here to after 123.
    QTest::newRow("press when focused")        << 3  << false << true  << "123|45";
    // A double click selects the whole text wherever it lands, focused or not.
    QTest::newRow("double click")              << 2  << true  << false << "[12345]";
    QTest::newRow("double click when focused") << 4  << true  << true  << "[12345]";
    // clang-format on
}

void FieldMouseTest::mouseOnText()
{
    QFETCH(int, charactersBefore);
    QFETCH(bool, doubleClick);
    QFETCH(bool, focusedBefore);
    QFETCH(QString, expected);

    const QString text = QStringLiteral("12345");
    if (focusedBefore) {
        field_->setFocus(Qt::TabFocusReason);
        field_->setText(text);
    } else {
        host_->other->setFocus(Qt::OtherFocusReason);
        field_->setText(text); // not committed: the field has no focus
    }
    // The text starts one pixel inside the text area.
    const QRect area = field_->textAreaRect();
    // For 2 the point is area.left() + 1 plus the pixel width of "12", which is the boundary
    // between the 2 and the 3. For -1 it is the rightmost column of the text area, past the last
    // digit.
    const int x = charactersBefore < 0
                      ? area.right()
                      : area.left() + 1 +
                            field_->fontMetrics().horizontalAdvance(text.left(charactersBefore));
    const QPoint at(x, area.center().y());
    // The single click comes first even in double-click rows, as with a real mouse, so the double
    // click reaches a field that is already focused.
    QTest::mouseClick(field_, Qt::LeftButton, {}, at);
    if (doubleClick) {
        QTest::mouseDClick(field_, Qt::LeftButton, {}, at);
        // Ends the double click with a release, so the next row starts with no button held.
        QTest::mouseRelease(field_, Qt::LeftButton, {}, at);
    }

    // However it was reached, a press on the text must leave the field with the focus.
    QVERIFY(field_->hasFocus());
    QCOMPARE(notationOf(field_->editor()), expected);
}

// ---------------------------------------------------------------------------------------------
// Drops

void FieldMouseTest::drop_data()
{
    QTest::addColumn<QString>("dropped");
    // True drops at the rightmost column of the text area, after the 3. False drops at its left
    // edge, before it.
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("taken"); // the source is told what was done, or that nothing was

    // clang-format off
    QTest::newRow("minus at start") << "-5"  << false << "-5|3" << true;
    // The dropped text goes in whole at the drop point and the caret ends after it: -5 dropped at
    // the end of 3 reads 3-5, with the caret at the end.
    QTest::newRow("minus at end")   << "-5"  << true  << "3-5|" << true;
    QTest::newRow("digits")         << "12"  << true  << "312|" << true;
    // A letter anywhere, a second minus or an empty text makes the whole drop refused. The text
    // stays 3 and the caret stays at 0.
    QTest::newRow("letters")        << "12a" << false << "|3"   << false;
    QTest::newRow("letter after")   << "4x"  << true  << "|3"   << false;
    QTest::newRow("two minus")      << "--5" << true  << "|3"   << false;
    QTest::newRow("empty")          << ""    << true  << "|3"   << false;
    // clang-format on
}

// Sends enter, move and drop by hand, rather than through dropText, so that the move's acceptance
// and the final drop action can both be checked.
void FieldMouseTest::drop()
{
    QFETCH(QString, dropped);
    QFETCH(bool, atEnd);
    QFETCH(QString, expected);
    QFETCH(bool, taken);

    focusWith(QStringLiteral("3"));
    const QRect area = field_->textAreaRect();
    const QPoint at(atEnd ? area.right() : area.left(), area.center().y());
    // Another program offers the text to move or copy, as a file manager or editor does.
    QMimeData data;
    data.setText(dropped);
    // Both actions are offered, as an outside source would offer them. The field has to pick one
    // or refuse.
    const Qt::DropActions offered = Qt::MoveAction | Qt::CopyAction;
    // Each event goes straight to the field and is handled before sendEvent returns, so no real
    // drag loop is needed.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &drop);

    QCOMPARE(notationOf(field_->editor()), expected);
    QCOMPARE(move.isAccepted(), taken); // the source hears before the drop whether it is wanted
    QCOMPARE(drop.isAccepted(), taken);
    // A taken drop reports the proposed action as done. A refused one reports IgnoreAction, so the
    // source neither copies nor moves anything.
    QCOMPARE(drop.dropAction(), taken ? drop.proposedAction() : Qt::IgnoreAction);
}

// The selection 1[23] is made first so that a refused drop can be seen not to clear or move it. In
// the notation, [ marks the anchor and ] the caret end.
void FieldMouseTest::refusedDropKeepsTheSelection()
{
    focusWith(QStringLiteral("123"));
    keysFrom(QStringLiteral("{Right}{Shift+End}")).simulate(field_);
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("1[23]"));

    const QRect area = field_->textAreaRect();
    // Dropped at the left edge, outside the selection; the letter in it gets the drop refused.
    dropText(field_, QStringLiteral("12a"), QPoint(area.left(), area.center().y()));

    QCOMPARE(field_->text(), QStringLiteral("123"));
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("1[23]"));
}

// ---------------------------------------------------------------------------------------------
// Spin button

void FieldMouseTest::spinButtonParts_data()
{
    // True splits the button along its diagonal from top-right to bottom-left. False splits it
    // into an upper and a lower half.
    QTest::addColumn<bool>("diagonal");
    // dx and dy go through inButton: negative values count from the right or bottom, with -1 being
    // the last column or row.
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("up");

    // clang-format off
    // The field is 21 pixels high: the button is 17 x 17 and its diagonal passes through the
    // centres of the top-right and bottom-left corner pixels.
    QTest::newRow("diagonal, top-left")          << true  << 1  << 1  << true;
    // With offsets 0 to 16, the diagonal is where x + y = 16; a smaller sum presses up and a
    // larger one presses down. Here -2,-2 is 15,15, which sums to 30, so down.
    QTest::newRow("diagonal, bottom-right")      << true  << -2 << -2 << false;
    // -2,0 is 15,0: the sum is 15, just above the line, so up.
    QTest::newRow("diagonal, top-right above")   << true  << -2 << 0  << true;
    // -1,1 is 16,1: the sum is 17, just below the line, so down.
    QTest::newRow("diagonal, top-right below")   << true  << -1 << 1  << false;
    // 0,-2 is 0,15, which sums to 15, so up. 1,-1 is 1,16, which sums to 17, so down.
    QTest::newRow("diagonal, bottom-left above") << true  << 0  << -2 << true;
    QTest::newRow("diagonal, bottom-left below") << true  << 1  << -1 << false;
    // 7,8 and 9,8 lie on either side of the centre pixel 8,8, which is on the line.
    QTest::newRow("diagonal, middle above")      << true  << 7  << 8  << true;
    QTest::newRow("diagonal, middle below")      << true  << 9  << 8  << false;
    // In halves mode, rows 0 to 7 press up and rows 9 to 16 press down.
    QTest::newRow("halves, top-left")            << false << 1  << 1  << true;
    QTest::newRow("halves, top-right")           << false << -1 << 0  << true;
    // 0,-1 is column 0, row 16, the bottom-left corner, so down.
    QTest::newRow("halves, bottom-left")         << false << 0  << -1 << false;
    QTest::newRow("halves, bottom-right")        << false << -2 << -2 << false;
    QTest::newRow("halves, above middle")        << false << 8  << 7  << true;
    QTest::newRow("halves, below middle")        << false << 8  << 9  << false;
    // clang-format on
}

void FieldMouseTest::spinButtonParts()
{
    QFETCH(bool, diagonal);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, up);

    QVERIFY(field_->SpinBtnDiag()); // the default
    field_->SetSpinBtnDiag(diagonal);
    focusWith(QStringLiteral("50"));
    QSignalSpy ups(field_, &TIntSpinEdit::OnSpinBtnUpClick);
    QSignalSpy downs(field_, &TIntSpinEdit::OnSpinBtnDownClick);
    // Pins the geometry the offsets rely on: the button spans columns 81 to 97 and rows 2 to 18.
    QCOMPARE(field_->spinButtonRect(), QRect(81, 2, 17, 17));

    QTest::mouseClick(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), dx, dy));

    // A single click steps 50 by one in the chosen direction. Only the matching signal fires.
    QCOMPARE(field_->text(), up ? QStringLiteral("51") : QStringLiteral("49"));
    QCOMPARE(ups.count(), up ? 1 : 0);
    QCOMPARE(downs.count(), up ? 0 : 1);
    // Stepping with the button changes the text but commits nothing, so committedValue stays 0.
    QCOMPARE(field_->committedValue(), 0);
}

// Right and middle presses inside the button, and left presses just outside it on either side,
// must neither step nor change the text.
void FieldMouseTest::spinButtonIgnoresOtherButtonsAndTheText()
{
    focusWith(QStringLiteral("50"));
    QSignalSpy changes(field_, &TIntSpinEdit::OnChange);
    const QRect button = field_->spinButtonRect();
    QTest::mouseClick(field_, Qt::RightButton, {}, inButton(button, 2, 2));
    QTest::mouseClick(field_, Qt::MiddleButton, {}, inButton(button, -3, -3));
    // Column button.left() - 2 is 79, two pixels left of the button.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(button.left() - 2, button.top() + 2));
    // Column button.right() + 1 is 98, the first column past the button.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(button.right() + 1, button.top() + 2));
    QCOMPARE(field_->text(), QStringLiteral("50"));
    // The OnChange spy shows that not even an unstepped text change happened.
    QCOMPARE(changes.count(), 0);
}

// A press on the spin button of an unfocused field must both step it and give it the focus.
void FieldMouseTest::spinPressTakesTheFocus()
{
    field_->setText(QStringLiteral("7"));
    host_->other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!field_->hasFocus());

    // Offset 2,2 lies in the up part. A press alone, before any release, must already focus the
    // field and step 7 to 8.
    QTest::mousePress(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), 2, 2));
    QVERIFY(field_->hasFocus());
    // After the spin press the caret sits at 0.
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("|8"));
    // Releases the button so the held press stops repeating before the next row.
    QTest::mouseRelease(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), 2, 2));
}

void FieldMouseTest::spinButtonRepeatsWhileHeld()
{
    // A short interval makes the repeats fast; only the first delay is longer than this.
    const int interval = 10;
    field_->SetInterval(interval);
    focusWith(QStringLiteral("0"));
    const QRect button = field_->spinButtonRect();
    const QPoint up = inButton(button, 2, 2);
    // Offset -3,-3 is 14,14, which sums to 28, so it is in the down part of the diagonal split;
    // 2,2 is in the up part.
    const QPoint down = inButton(button, -3, -3);
    QSignalSpy ups(field_, &TIntSpinEdit::OnSpinBtnUpClick);
    QSignalSpy downs(field_, &TIntSpinEdit::OnSpinBtnDownClick);

    // Started just before the press, so the elapsed time bounds how long the first repeat has been
    // waiting.
    QElapsedTimer sincePress;
    sincePress.start();
    QTest::mousePress(field_, Qt::LeftButton, {}, up);
    QCOMPARE(ups.count(), 1); // one step at once
    QCOMPARE(field_->text(), QStringLiteral("1"));

    // The first repeat waits Interval + 200 ms, far longer than Interval itself. Checked only
    // when this wait really ended well before that.
    QTest::qWait(100);
    // With an interval of 10 the first repeat is due at 210 ms. The count of 1 is only required
    // when under 160 ms have passed, which leaves 50 ms of slack for a slow run.
    if (sincePress.elapsed() < interval + 200 - 50)
        QCOMPARE(ups.count(), 1);

    // QTRY_VERIFY keeps the event loop running so the repeat timer can fire. Four steps means at
    // least three repeats after the first step.
    QTRY_VERIFY(ups.count() >= 4);
    // Starting from 0, each step adds one, so the text equals the number of up signals.
    QCOMPARE(field_->text(), QString::number(ups.count()));

    // Off the pressed part (onto the other one): suspended.
    QTest::mouseMove(field_, down);
    // The count is read after the move, so a step that fired before it does not count against the
    // pause.
    int count = ups.count();
    // Five intervals would leave room for several repeats if stepping had continued.
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);
    QCOMPARE(downs.count(), 0);
    // Moving onto the text area keeps the repeat paused just the same.
    QTest::mouseMove(field_, field_->textAreaRect().center());
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);

    // Back on it: resumed.
    QTest::mouseMove(field_, up);
    // Three more steps after returning show that stepping resumed without a new press.
    QTRY_VERIFY(ups.count() >= count + 3);

    // Released: ended.
    QTest::mouseRelease(field_, Qt::LeftButton, {}, up);
    // Counted after the release; the text must still equal the count, and no step may follow.
    count = ups.count();
    QCOMPARE(field_->text(), QString::number(count));
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);
    QCOMPARE(downs.count(), 0);
    // Held stepping commits nothing, just like single steps.
    QCOMPARE(field_->committedValue(), 0);
}

void FieldMouseTest::spinButtonHeldStopsAtMaximum()
{
    // An interval of 1 ms makes the 100 steps from 0 to the maximum quick. The 10 s timeout still
    // leaves room for the longer first delay and a slow timer.
    field_->SetInterval(1);
    focusWith(QStringLiteral("0"));
    QSignalSpy ups(field_, &TIntSpinEdit::OnSpinBtnUpClick);
    const QPoint up = inButton(field_->spinButtonRect(), 2, 2);

    QTest::mousePress(field_, Qt::LeftButton, {}, up);
    QTRY_COMPARE_WITH_TIMEOUT(field_->text(), QStringLiteral("100"), 10000);
    // The up signal keeps firing at the maximum even though the text no longer changes: three more
    // are awaited while the text stays 100.
    const int atMaximum = ups.count();
    QTRY_VERIFY(ups.count() >= atMaximum + 3);
    QCOMPARE(field_->text(), QStringLiteral("100"));
    QTest::mouseRelease(field_, Qt::LeftButton, {}, up);
}

// ---------------------------------------------------------------------------------------------
// Wheel

void FieldMouseTest::wheel_data()
{
    QTest::addColumn<QString>("initial");
    // Angle deltas, one per event, in the wheel's units, where 120 is one notch.
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("horizontal"); // the deltas reported on the horizontal axis
    QTest::addColumn<QString>("expected");

    // Default-constructed, so it holds no modifier.
    const Qt::KeyboardModifiers none;
    // clang-format off
    QTest::newRow("one notch up")                 << "50"  << QList<int>{120}            << none << false << "51";
    // One notch of 120 steps once; 240 in a single event steps twice.
    QTest::newRow("one notch down")               << "50"  << QList<int>{-120}           << none << false << "49";
    QTest::newRow("two notches at once")          << "50"  << QList<int>{240}            << none << false << "52";
    // Partial deltas are added up across events: 60 alone does not step, 60 + 60 reaches 120 and
    // steps once, and four 30s do the same.
    QTest::newRow("half a notch")                 << "50"  << QList<int>{60}             << none << false << "50";
    QTest::newRow("two halves")                   << "50"  << QList<int>{60, 60}         << none << false << "51";
    QTest::newRow("quarters")                     << "50"  << QList<int>{30, 30, 30, 30} << none << false << "51";
    // 90 + 30 also makes one notch.
    QTest::newRow("three quarters and a quarter") << "50"  << QList<int>{90, 30}         << none << false << "51";
    // 60 - 60 + 60 nets 60, less than a notch, so 50 stays.
    QTest::newRow("halves that cancel")           << "50"  << QList<int>{60, -60, 60}    << none << false << "50";
    // With three -60s, the second reaches -120 and steps down; the third leaves -60 pending.
    QTest::newRow("three halves down")            << "50"  << QList<int>{-60, -60, -60}  << none << false << "49";
    // 180 steps once and leaves 60 over; the next 60 completes a second notch, giving 52.
    QTest::newRow("notch and a half")             << "50"  << QList<int>{180, 60}        << none << false << "52";
    // Wheel steps stay within 0 to 100: nothing goes past 100, and down from -5 lands on 0 rather
    // than -6.
    QTest::newRow("at maximum")                   << "100" << QList<int>{120}            << none << false << "100";
    QTest::newRow("below minimum")                << "-5"  << QList<int>{-120}           << none << false << "0";
    // Empty text counts as 0, so one notch up gives 1.
    QTest::newRow("from empty")                   << ""    << QList<int>{120}            << none << false << "1";
    // Any modifier: Alt's turns come as horizontal ones from Qt's X11 platform.
    QTest::newRow("with Ctrl")                    << "50"  << QList<int>{120}            << Qt::KeyboardModifiers(Qt::ControlModifier) << false << "51";
    // Ctrl and Shift do not change the size of a wheel step.
    QTest::newRow("with Shift")                   << "50"  << QList<int>{-120}           << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << "49";
    // With Alt, horizontal deltas step just as vertical ones would: two notches give 52.
    QTest::newRow("with Alt, as X11 reports it")  << "50"  << QList<int>{120, 120}       << Qt::KeyboardModifiers(Qt::AltModifier) << true  << "52";
    QTest::newRow("with Alt, down")               << "50"  << QList<int>{-120}           << Qt::KeyboardModifiers(Qt::AltModifier) << true  << "49";
    QTest::newRow("with Alt, vertical")           << "50"  << QList<int>{120}            << Qt::KeyboardModifiers(Qt::AltModifier) << false << "51";
    // A horizontal delta without Alt steps nothing.
    QTest::newRow("tilted without Alt")           << "50"  << QList<int>{120}            << none << true  << "50";
    // clang-format on
}

void FieldMouseTest::wheel()
{
    QFETCH(QString, initial);
    QFETCH(QList<int>, deltas);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, horizontal);
    QFETCH(QString, expected);

    focusWith(initial);
    // Events are aimed at the centre of the text area, with the global position mapped from it.
    const QPointF at = field_->textAreaRect().center();
    for (const int delta : deltas) {
        // The delta goes on the x axis for horizontal rows and on the y axis otherwise.
        const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
        // There is no pixel delta, no button, no scroll phase and no inversion, so only the angle
        // delta and the modifiers decide the step.
        QWheelEvent event(at, field_->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(field_, &event);
    }
    QCOMPARE(field_->text(), expected);
    // Wheel steps commit nothing.
    QCOMPARE(field_->committedValue(), 0);
}

// Creates the application object the widgets need and runs each private slot of FieldMouseTest as
// a test.
QTEST_MAIN(FieldMouseTest)

#include "tintspinedit_mouse_test.moc"
