// SPDX-License-Identifier: MIT
// One dimension field on a bare window, and the focus: the commit when the field loses it, the
// selection kept, the context menu that does not commit, the caret's blinking, the repaint that
// shows every change at once, and what the field tells accessibility tools.

#include "tintspinedit_fixture.h"

#include <QAccessible>
#include <QAccessibleValueChangeEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPaintEvent>

#ifdef KELVARIN_FIELDS_QPA_ACCESSIBILITY
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using fieldtest::inButton;
using fieldtest::keysFrom;
using fieldtest::notationOf;

namespace {

// Accessibility events reach the update handler only while the platform reports itself in use,
// as it does when a screen reader is listening.
bool setPlatformAccessibilityActive(bool active)
{
#ifdef KELVARIN_FIELDS_QPA_ACCESSIBILITY
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility *accessibility = integration ? integration->accessibility() : nullptr;
    if (!accessibility)
        return false;
    accessibility->setActive(active);
    return true;
#else
    Q_UNUSED(active);
    return false;
#endif
}

QList<QVariant> accessibleValues;
QStringList accessibleCarets;      // "focus", "caret N" and "selection A-B", in the order told
QStringList accessibleTextUpdates; // "at N: -removed +inserted"

void recordValueChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::TextUpdated) {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        accessibleTextUpdates << QStringLiteral("at %1: -%2 +%3")
                                     .arg(update->changePosition())
                                     .arg(update->textRemoved(), update->textInserted());
    }
    if (event->type() == QAccessible::ValueChanged)
        accessibleValues << static_cast<QAccessibleValueChangeEvent *>(event)->value();
    if (event->type() == QAccessible::Focus)
        accessibleCarets << QStringLiteral("focus");
    if (event->type() == QAccessible::TextCaretMoved)
        accessibleCarets
            << QStringLiteral("caret %1")
                   .arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        accessibleCarets << QStringLiteral("selection %1-%2")
                                .arg(selection->selectionStart())
                                .arg(selection->selectionEnd());
    }
}

// Counts the paint events a widget receives and the region they covered.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

    void reset()
    {
        paints = 0;
        painted = QRegion();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// Lets the window finish what it has to paint.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

class FieldFocusTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    void init() { showHost(); }
    void cleanup();

    void commitOnFocusLoss_data();
    void commitOnFocusLoss();
    void selectionSurvivesFocusLoss();
    void menuPopupDoesNotCommit();
    void caretBlinks();
    void caretBlinksAtItsRateFromTheStart();
    void everyChangeRepaints_data();
    void everyChangeRepaints();
    void stepTellsAccessibility();
    void caretAndSelectionTellAccessibility();
    void textChangesTellOnlyWhatChanged();
    void focusIsToldBeforeWhatItSelects();
};

void FieldFocusTest::cleanup()
{
    closeHost();
    setPlatformAccessibilityActive(false);
    QAccessible::installUpdateHandler(nullptr);
    accessibleValues.clear();
}

// ---------------------------------------------------------------------------------------------
// Focus

void FieldFocusTest::commitOnFocusLoss_data()
{
    QTest::addColumn<QString>("first"); // typed and committed first, if not empty
    QTest::addColumn<QString>("typed"); // typed over the whole text next
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("committed");

    // clang-format off
    QTest::newRow("in range")                  << ""   << "42"          << "42"  << 42;
    QTest::newRow("above maximum")             << ""   << "150"         << "100" << 100;
    QTest::newRow("below minimum")             << ""   << "-5"          << "0"   << 0;
    QTest::newRow("lone minus")                << ""   << "-"           << ""    << 0;
    QTest::newRow("lone minus after 12")       << "12" << "-"           << "0"   << 0;
    QTest::newRow("leading zeros, same value") << "7"  << "007"         << "007" << 7;
    QTest::newRow("leading zeros, new value")  << ""   << "007"         << "7"   << 7;
    QTest::newRow("huge")                      << ""   << "99999999999" << "100" << 100;
    // clang-format on
}

void FieldFocusTest::commitOnFocusLoss()
{
    QFETCH(QString, first);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, committed);

    auto typeAndLeave = [this](const QString &keys) {
        QTest::keyClick(host_->other, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(field_->hasFocus());
        QVERIFY(field_->editor().selectionStart() == 0 &&
                field_->editor().selectionEnd() == field_->text().size());
        keysFrom(keys).simulate(field_);
        QTest::keyClick(field_, Qt::Key_Tab);
        QVERIFY(host_->other->hasFocus());
    };
    host_->other->setFocus(Qt::OtherFocusReason);
    if (!first.isEmpty())
        typeAndLeave(first);
    typeAndLeave(typed);

    QCOMPARE(field_->text(), expected);
    QCOMPARE(field_->committedValue(), committed);
}

void FieldFocusTest::selectionSurvivesFocusLoss()
{
    focusWith(QString());
    keysFrom(QStringLiteral("42{Shift+Left}")).simulate(field_);
    QTest::keyClick(field_, Qt::Key_Tab);
    QVERIFY(!field_->hasFocus());
    QCOMPARE(field_->committedValue(), 42);
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("4]2["));
}

void FieldFocusTest::menuPopupDoesNotCommit()
{
    focusWith(QString());
    QTest::keyClicks(field_, QStringLiteral("150"));
    const QPoint onText = field_->textAreaRect().center();
    QTest::mousePress(field_, Qt::RightButton, {}, onText);
    QTest::mouseRelease(field_, Qt::RightButton, {}, onText);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QCOMPARE(field_->text(), QStringLiteral("150"));
    QCOMPARE(field_->committedValue(), 0);
    QTRY_VERIFY(field_->hasFocus());
}

void FieldFocusTest::caretBlinks()
{
    QCOMPARE(field_->CaretBlinkRate(), 530);
    host_->other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!field_->isCaretShown());

    field_->SetCaretBlinkRate(20);
    QTest::qWait(60);
    QVERIFY(!field_->isCaretShown()); // no caret without the focus

    field_->setFocus(Qt::TabFocusReason);
    QVERIFY(field_->isCaretShown());
    QTRY_VERIFY(!field_->isCaretShown());
    QTRY_VERIFY(field_->isCaretShown());
    QTRY_VERIFY(!field_->isCaretShown());

    QTest::keyClick(field_, Qt::Key_5); // typing shows the caret at once
    QVERIFY(field_->isCaretShown());

    host_->other->setFocus(Qt::TabFocusReason);
    QVERIFY(!field_->isCaretShown());
    QTest::qWait(60);
    QVERIFY(!field_->isCaretShown());
}

// A field that was never given a blink rate blinks at its default rate, not as fast as the event
// loop turns.
void FieldFocusTest::caretBlinksAtItsRateFromTheStart()
{
    PaintCounter counter(field_);
    field_->setFocus(Qt::TabFocusReason);
    QVERIFY(field_->hasFocus());
    settle();
    counter.reset();
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::qWait(100);
    // One blink at most for every full period that passed, however slow the machine, and one
    // repaint the focus change may have left.
    QVERIFY2(counter.paints <= 2 + elapsed.elapsed() / field_->CaretBlinkRate(),
             qPrintable(
                 QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(elapsed.elapsed())));
}

// What a key changes shows at once, not at the caret's next blink (the caret does not blink
// here, so no blink repaints for it).
void FieldFocusTest::everyChangeRepaints_data()
{
    QTest::addColumn<QString>("keys"); // pressed in "1|23"

    // clang-format off
    QTest::newRow("digit typed")         << "5";
    QTest::newRow("backspace")           << "{Backspace}";
    QTest::newRow("caret moved")         << "{Right}";
    QTest::newRow("selection extended")  << "{Shift+End}";
    QTest::newRow("step")                << "{Up}";
    QTest::newRow("select all")          << "{Ctrl+A}";
    // clang-format on
}

void FieldFocusTest::everyChangeRepaints()
{
    QFETCH(QString, keys);

    field_->SetCaretBlinkRate(0);
    focusWith(QStringLiteral("123"));
    keysFrom(QStringLiteral("{Right}")).simulate(field_);
    PaintCounter counter(field_);
    settle();
    counter.reset();

    keysFrom(keys).simulate(field_);
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, 1000);
    QVERIFY(counter.painted.contains(field_->textAreaRect()));
}

// ---------------------------------------------------------------------------------------------
// Accessibility

void FieldFocusTest::stepTellsAccessibility()
{
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    QAccessible::installUpdateHandler(recordValueChanges);
    QVERIFY(QAccessible::isActive());
    focusWith(QStringLiteral("5"));
    accessibleValues.clear();

    QTest::keyClick(field_, Qt::Key_Up);
    QTest::mouseClick(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), -3, -3));
    QTest::keyClick(field_, Qt::Key_PageUp);
    QTest::keyClick(field_, Qt::Key_8); // typing is not a step
    field_->setText(QStringLiteral("100"));
    QTest::keyClick(field_, Qt::Key_Up); // at the maximum: the value stays
    field_->setText(QStringLiteral("-0"));
    QTest::keyClick(field_, Qt::Key_Down); // "0": another text, the same value
    field_->setText(QStringLiteral("150"));
    QTest::keyClick(field_, Qt::Key_Up); // down to the maximum is a change
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleValues, (QList<QVariant>{6, 5, 15, 100}));
}

// Screen readers follow the caret and hear what becomes selected.
void FieldFocusTest::caretAndSelectionTellAccessibility()
{
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    QAccessible::installUpdateHandler(recordValueChanges);
    focusWith(QStringLiteral("123"));
    QTest::keyClick(field_, Qt::Key_Home);
    accessibleCarets.clear();

    QTest::keyClick(field_, Qt::Key_Right);
    QTest::keyClick(field_, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field_, Qt::Key_End);
    field_->select(1, 3); // the anchor alone moves, here and next
    field_->select(2, 3);
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleCarets,
             (QStringList{QStringLiteral("caret 1"), QStringLiteral("caret 2"),
                          QStringLiteral("selection 1-2"), QStringLiteral("caret 3"),
                          QStringLiteral("selection 3-3"), QStringLiteral("selection 1-3"),
                          QStringLiteral("selection 2-3")}));
}

// A text change tells only what was removed and inserted where: a screen reader reads those
// parts, and a long field's whole text must not cross the bus on every key.
void FieldFocusTest::textChangesTellOnlyWhatChanged()
{
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    QAccessible::installUpdateHandler(recordValueChanges);
    focusWith(QStringLiteral("1234"));
    QTest::keyClick(field_, Qt::Key_Home);
    QTest::keyClick(field_, Qt::Key_Right);
    accessibleTextUpdates.clear();

    QTest::keyClick(field_, Qt::Key_9);         // "19234"
    QTest::keyClick(field_, Qt::Key_Backspace); // "1234"
    QTest::keyClick(field_, Qt::Key_Delete);    // "134"
    field_->select(1, 3);
    QTest::keyClick(field_, Qt::Key_7); // "17"
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleTextUpdates,
             (QStringList{QStringLiteral("at 1: - +9"), QStringLiteral("at 1: -9 +"),
                          QStringLiteral("at 1: -2 +"), QStringLiteral("at 1: -34 +7")}));
}

// A screen reader takes the first object it hears of as the focus: the field must be reported
// focused before the caret and selection that Tab gives it, or its name is never spoken.
void FieldFocusTest::focusIsToldBeforeWhatItSelects()
{
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    QAccessible::installUpdateHandler(recordValueChanges);
    field_->setText(QStringLiteral("123"));
    host_->other->setFocus();
    accessibleCarets.clear();

    field_->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(accessibleCarets.contains(QStringLiteral("selection 0-3")));
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleCarets.first(), QStringLiteral("focus"));
}

QTEST_MAIN(FieldFocusTest)

#include "tintspinedit_focus_test.moc"
