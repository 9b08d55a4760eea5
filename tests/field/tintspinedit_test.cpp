// One dimension field on a bare window, driven as the user drives it: keys, mouse, spin button,
// wheel, context menu, drops, and what the field tells accessibility tools.

#include "field/tintspinedit.h"
#include "fieldtestsupport.h"

#include <QAccessible>
#include <QAccessibleValueChangeEvent>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#ifdef KELVARIN_FIELDS_QPA_ACCESSIBILITY
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

using fieldtest::enabledCommands;
using fieldtest::keysFrom;
using fieldtest::menuAction;
using fieldtest::notationOf;

namespace {

// A window holding one field and a button to take the focus away from it.
class Host : public QWidget {
public:
    Host()
    {
        // A field of 100 x 21 gives the spin button the 17 x 17 square at 81,2 that
        // spinButtonParts checks.
        field = new fieldtest::TestSpinEdit(this);
        field->setGeometry(10, 10, 100, 21);
        // Sits below the field. Tests focus it to take the focus away from the field, and Backtab
        // from it to bring the focus back.
        other = new QPushButton(QStringLiteral("Other"), this);
        other->setGeometry(10, 40, 100, 25);
        resize(200, 80);
    }
    fieldtest::TestSpinEdit *field;
    QPushButton *other;
};

// A pixel of the spin button counted from its top-left corner; a negative offset counts from the
// right or bottom edge instead (-1 is the last column or row).
QPoint inButton(const QRect &button, int dx, int dy)
{
    // For the button at 81,2 sized 17 x 17, offsets 2,2 give 83,4, and -3,-3 give 97 + 1 - 3 = 95
    // and 18 + 1 - 3 = 16.
    return {dx >= 0 ? button.left() + dx : button.right() + 1 + dx,
            dy >= 0 ? button.top() + dy : button.bottom() + 1 + dy};
}

// Drags text over the field and drops it at `at`.
void dropText(QWidget *field, const QString &text, const QPoint &at)
{
    // Only CopyAction is offered, unlike the move-or-copy offer of an outside program.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    // The enter must be accepted even for text the field will not take; the letters row still
    // passes through here.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop's acceptance is not checked here; callers compare the text that results.
    QApplication::sendEvent(field, &drop);
}

// Accessibility events reach the update handler only while the platform reports itself in use,
// as it does when a screen reader is listening.
bool setPlatformAccessibilityActive(bool active)
{
#ifdef KELVARIN_FIELDS_QPA_ACCESSIBILITY
    // Reaches into platform-private API, which is only compiled when
    // KELVARIN_FIELDS_QPA_ACCESSIBILITY is defined.
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility *accessibility = integration ? integration->accessibility() : nullptr;
    // Without a platform integration or an accessibility backend, returns false so the caller can
    // skip.
    if (!accessibility)
        return false;
    // Marks the platform's accessibility as in use, as it would be with a screen reader listening.
    accessibility->setActive(active);
    return true;
#else
    // Without the private headers the platform cannot be switched, so callers get false and skip.
    Q_UNUSED(active);
    return false;
#endif
}

// Filled by recordValueChanges with each ValueChanged value, in the order raised; cleanup clears
// it after every row.
QList<QVariant> accessibleValues;
QStringList accessibleCarets; // "caret N" and "selection A-B", in the order told

// Installed as QAccessible's update handler, so it sees the accessibility events raised while the
// platform is active. Events of other types are passed over.
void recordValueChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ValueChanged)
        accessibleValues << static_cast<QAccessibleValueChangeEvent *>(event)->value();
    if (event->type() == QAccessible::TextCaretMoved)
        accessibleCarets
            << QStringLiteral("caret %1")
                   .arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
    // A selection event records both ends, so a cleared selection at the end of 123 reads as
    // selection 3-3.
    if (event->type() == QAccessible::TextSelectionChanged) {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        accessibleCarets << QStringLiteral("selection %1-%2")
                                .arg(selection->selectionStart())
                                .arg(selection->selectionEnd());
    }
}

} // namespace

// Drives one field in a two-widget window through keys, menu, mouse, drops, wheel, focus changes
// and accessibility. init and cleanup give each row a new window.
class FieldWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void menuCommands_data();
    void menuCommands();
    void menuEnabledStates_data();
    void menuEnabledStates();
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
    void commitOnFocusLoss_data();
    void commitOnFocusLoss();
    void selectionSurvivesFocusLoss();
    void menuPopupDoesNotCommit();
    void caretBlinks();
    void stepTellsAccessibility();
    void eachEditReportsOneChange_data();
    void eachEditReportsOneChange();
    void caretAndSelectionTellAccessibility();

private:
    // Gives the field the focus and writes `text` into it, caret at the start.
    void focusWith(const QString &text);
    // Empty text clears the clipboard rather than setting an empty string, which leaves Paste with
    // nothing to paste.
    void setClipboard(const QString &text);

    // Owns the host, and through it the field and button as child widgets; field_ only points into
    // it.
    std::unique_ptr<Host> host_;
    fieldtest::TestSpinEdit *field_ = nullptr;
};

void FieldWidgetTest::init()
{
    // A new host per row means no row inherits another's text, selection or focus.
    host_ = std::make_unique<Host>();
    field_ = host_->field;
    host_->show();
    // Waits until the window is active, so that the setFocus calls that follow give the field real
    // focus at once.
    QVERIFY(QTest::qWaitForWindowActive(host_.get()));
    // Each row starts with an empty clipboard, so Paste has nothing to offer unless the row sets
    // it.
    setClipboard(QString());
}

void FieldWidgetTest::cleanup()
{
    // Destroying the host deletes the field with it, before the pointer is cleared.
    host_.reset();
    field_ = nullptr;
    // Edit mode is set on the class rather than on one field. An Ins pressed in one row would
    // otherwise leave the next host's field in overwrite mode.
    TIntSpinEdit::setEditMode(field::EditMode::Insert);
    // Switches the platform back off and removes the recorder, so later rows raise no recorded
    // events.
    setPlatformAccessibilityActive(false);
    QAccessible::installUpdateHandler(nullptr);
    accessibleValues.clear();
}

void FieldWidgetTest::focusWith(const QString &text)
{
    // Focus comes first, so both writes below go into a focused field.
    field_->setFocus(Qt::OtherFocusReason);
    // Stops the row if the window did not pass on the focus.
    QVERIFY(field_->hasFocus());
    field_->setText(QStringLiteral("-")); // so that the next write always puts the caret at 0
    field_->setText(text);
}

void FieldWidgetTest::setClipboard(const QString &text)
{
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}

// ---------------------------------------------------------------------------------------------
// Keys

void FieldWidgetTest::keys_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("clipboard");
    // Plain characters are typed; braces name one key together with its modifiers.
    QTest::addColumn<QString>("keys");
    // Notation: | is a caret with no selection. [ marks the selection's anchor and ] its caret
    // end, so 12]3[ is the 3 selected from the right with the caret at 2.
    QTest::addColumn<QString>("expected");

    // Typing.
    QTest::newRow("digits") << ""
                            << ""
                            << "123"
                            << "123|";
    // Anything other than digits and a minus is dropped: from 1a2 .+,3xZ only 123 remains.
    QTest::newRow("others dropped") << ""
                                    << ""
                                    << "1a2 .+,3xZ"
                                    << "123|";
    // A typed minus goes in at the start, before the 5. After a digit it is dropped, and a second
    // one in front of an existing minus is dropped too.
    QTest::newRow("minus at the start") << "5"
                                        << ""
                                        << "-"
                                        << "-|5";
    QTest::newRow("minus after a digit") << "5"
                                         << ""
                                         << "{End}-"
                                         << "5|";
    QTest::newRow("second minus") << "-5"
                                  << ""
                                  << "-"
                                  << "|-5";
    // A digit cannot go in front of a minus either.
    QTest::newRow("digit before minus") << "-5"
                                        << ""
                                        << "1"
                                        << "|-5";
    // With everything selected, the minus replaces the text and stands alone.
    QTest::newRow("minus over all") << "-5"
                                    << ""
                                    << "{Ctrl+A}-"
                                    << "-|";
    QTest::newRow("digit over all") << "123"
                                    << ""
                                    << "{Ctrl+A}7"
                                    << "7|";
    // Two Shift+Left from the end select 23, which the 9 replaces, giving 19.
    QTest::newRow("digit over part") << "123"
                                     << ""
                                     << "{End}{Shift+Left}{Shift+Left}9"
                                     << "19|";
    // Deleting.
    QTest::newRow("backspace") << "123"
                               << ""
                               << "{End}{Backspace}"
                               << "12|";
    // Backspace at 0 and Delete at the end change nothing.
    QTest::newRow("backspace at start") << "123"
                                        << ""
                                        << "{Backspace}"
                                        << "|123";
    QTest::newRow("delete") << "123"
                            << ""
                            << "{Del}"
                            << "|23";
    QTest::newRow("delete at end") << "123"
                                   << ""
                                   << "{End}{Del}"
                                   << "123|";
    // With a selection, Backspace and Delete remove just the selection.
    QTest::newRow("backspace selection") << "123"
                                         << ""
                                         << "{End}{Shift+Home}{Backspace}"
                                         << "|";
    QTest::newRow("delete selection") << "123"
                                      << ""
                                      << "{Shift+Right}{Del}"
                                      << "|23";
    // Caret and selection.
    QTest::newRow("left and right") << "123"
                                    << ""
                                    << "{Right}{Right}{Left}"
                                    << "1|23";
    QTest::newRow("shift+right") << "123"
                                 << ""
                                 << "{Right}{Shift+Right}{Shift+Right}"
                                 << "1[23]";
    // Selecting leftward puts the caret end before the anchor: the caret is at 2, the anchor at 3.
    QTest::newRow("shift+left") << "123"
                                << ""
                                << "{End}{Shift+Left}"
                                << "12]3[";
    QTest::newRow("home and end") << "123"
                                  << ""
                                  << "{End}{Home}{Right}"
                                  << "1|23";
    QTest::newRow("shift+home") << "123"
                                << ""
                                << "{End}{Shift+Home}"
                                << "]123[";
    QTest::newRow("shift+end") << "123"
                               << ""
                               << "{Right}{Shift+End}"
                               << "1[23]";
    // Ctrl+Left from the end jumps over the digits and the minus to 0 in one press; Ctrl+Right
    // from 1 goes straight to the end.
    QTest::newRow("ctrl+left over minus") << "-123"
                                          << ""
                                          << "{End}{Ctrl+Left}"
                                          << "|-123";
    QTest::newRow("ctrl+right") << "-123"
                                << ""
                                << "{Right}{Ctrl+Right}"
                                << "-123|";
    QTest::newRow("ctrl+shift+left") << "123"
                                     << ""
                                     << "{End}{Ctrl+Shift+Left}"
                                     << "]123[";
    QTest::newRow("ctrl+shift+right") << "123"
                                      << ""
                                      << "{Right}{Ctrl+Shift+Right}"
                                      << "1[23]";
    QTest::newRow("ctrl+a") << "123"
                            << ""
                            << "{Ctrl+A}"
                            << "[123]";
    // Esc ends the selection and leaves the caret at its caret end, which Ctrl+A put after the 3.
    QTest::newRow("escape") << "123"
                            << ""
                            << "{Ctrl+A}{Esc}"
                            << "123|";
    // Return and Enter change neither the text nor the caret.
    QTest::newRow("enter") << "123"
                           << ""
                           << "{Right}{Return}{Enter}"
                           << "1|23";
    // Clipboard.
    QTest::newRow("ctrl+x, ctrl+v") << "123"
                                    << ""
                                    << "{Shift+Right}{Ctrl+X}{End}{Ctrl+V}"
                                    << "231|";
    // Shift+Del cuts and Shift+Ins pastes, just like Ctrl+X and Ctrl+V: the 1 is cut, 23 remains,
    // and the 1 goes back on at the end.
    QTest::newRow("shift+del, shift+ins") << "123"
                                          << ""
                                          << "{Shift+Right}{Shift+Del}{End}{Shift+Ins}"
                                          << "231|";
    // Ctrl+Ins copies without cutting, so the paste at the end makes 1231.
    QTest::newRow("ctrl+ins copies") << "123"
                                     << ""
                                     << "{Shift+Right}{Ctrl+Ins}{End}{Ctrl+V}"
                                     << "1231|";
    QTest::newRow("ctrl+c copies") << "123"
                                   << ""
                                   << "{Ctrl+A}{Ctrl+C}{End}{Shift+Ins}"
                                   << "123123|";
    // A paste replaces the selection: 45 over the 1 gives 4523, with the caret after the pasted
    // text.
    QTest::newRow("paste over part") << "123"
                                     << "45"
                                     << "{Shift+Right}{Ctrl+V}"
                                     << "45|23";
    // A clipboard holding any character other than a digit or minus is refused whole, and the
    // selection or caret stays as it was.
    QTest::newRow("paste refused") << "123"
                                   << "12a"
                                   << "{Ctrl+A}{Ctrl+V}"
                                   << "[123]";
    QTest::newRow("paste refused, insert") << "123"
                                           << "1 2"
                                           << "{Right}{Shift+Ins}"
                                           << "1|23";
    // A pasted minus after a digit is taken, unlike a typed one: 1 becomes 1-5, and 5 becomes 5-3.
    QTest::newRow("paste -5 after 1") << "1"
                                      << "-5"
                                      << "{End}{Ctrl+V}"
                                      << "1-5|";
    QTest::newRow("paste -3 after 5") << "5"
                                      << "-3"
                                      << "{End}{Ctrl+V}"
                                      << "5-3|";
    // A minus pasted in front of an existing minus is refused.
    QTest::newRow("paste minus before minus") << "-5"
                                              << "-3"
                                              << "{Ctrl+V}"
                                              << "|-5";
    // A clipboard cleared by setClipboard pastes nothing and keeps the selection.
    QTest::newRow("paste nothing") << "123"
                                   << ""
                                   << "{Ctrl+A}{Ctrl+V}"
                                   << "[123]";
    // Overwrite.
    QTest::newRow("insert key overwrites") << "123"
                                           << ""
                                           << "{Ins}9"
                                           << "9|23";
    // Ins toggles the mode: the 9 overwrites the 1, then the second Ins returns to inserting, so
    // the 8 goes in before 23.
    QTest::newRow("insert key back") << "123"
                                     << ""
                                     << "{Ins}9{Ins}8"
                                     << "98|23";
    // Overwriting at the end appends, since there is nothing left to replace.
    QTest::newRow("overwrite at end") << "12"
                                      << ""
                                      << "{Ins}{End}34"
                                      << "1234|";
    // Pasting in overwrite mode at 1 is expected to give 1453, with 45 in place of the 2.
    QTest::newRow("overwrite paste") << "123"
                                     << "45"
                                     << "{Ins}{Right}{Ctrl+V}"
                                     << "145|3";
    // A refused paste and a refused letter leave the text untouched in overwrite mode too.
    QTest::newRow("overwrite refused") << "123"
                                       << "4x"
                                       << "{Ins}{Right}{Ctrl+V}x"
                                       << "1|23";
    // Stepping.
    QTest::newRow("up") << "5"
                        << ""
                        << "{End}{Up}"
                        << "6|";
    // Steps stay within 0 to 100: up at 100 and down at 0 change nothing.
    QTest::newRow("up at maximum") << "100"
                                   << ""
                                   << "{End}{Up}"
                                   << "100|";
    // Empty text counts as 0: down gives 0 and up gives 1.
    QTest::newRow("down from empty") << ""
                                     << ""
                                     << "{Down}"
                                     << "|0";
    QTest::newRow("down at minimum") << "0"
                                     << ""
                                     << "{End}{Down}"
                                     << "0|";
    // The page keys step by 10: 95 up is held at 100, and 7 down at 0.
    QTest::newRow("page up") << "95"
                             << ""
                             << "{End}{PgUp}"
                             << "10|0";
    QTest::newRow("page down") << "7"
                               << ""
                               << "{End}{PgDown}"
                               << "0|";
    QTest::newRow("up from empty") << ""
                                   << ""
                                   << "{Up}"
                                   << "|1";
    // Up takes the smaller of value + 1 and 100, and down takes the larger of value - 1 and 0. So
    // -50 up gives -49 and 150 down gives 149, while 150 up gives 100 and -5 down gives 0.
    QTest::newRow("up from -50") << "-50"
                                 << ""
                                 << "{End}{Up}"
                                 << "-49|";
    QTest::newRow("up from 150") << "150"
                                 << ""
                                 << "{End}{Up}"
                                 << "100|";
    QTest::newRow("down from 150") << "150"
                                   << ""
                                   << "{End}{Down}"
                                   << "149|";
    QTest::newRow("down from -5") << "-5"
                                  << ""
                                  << "{End}{Down}"
                                  << "|0";
    QTest::newRow("down from 100") << "100"
                                   << ""
                                   << "{End}{Down}"
                                   << "|99";
    // Modifiers do not change the step size: Shift+Up and Ctrl+Down still step by one, and
    // Ctrl+Shift+PgUp and Shift+PgDown by ten.
    QTest::newRow("shift+up") << "5"
                              << ""
                              << "{Shift+Up}"
                              << "|6";
    QTest::newRow("ctrl+down") << "5"
                               << ""
                               << "{Ctrl+Down}"
                               << "|4";
    QTest::newRow("ctrl+shift+pgup") << "5"
                                     << ""
                                     << "{Ctrl+Shift+PgUp}"
                                     << "|15";
    QTest::newRow("shift+pgdown") << "50"
                                  << ""
                                  << "{Shift+PgDown}"
                                  << "|40";
    // A step ends the selection: 1[23] steps down to 122 with no selection left.
    QTest::newRow("step ends selection") << "123"
                                         << ""
                                         << "{Right}{Shift+End}{Down}"
                                         << "1|22";
    // Typing after a step continues at the caret: 6, then 7, gives 67.
    QTest::newRow("type after step") << "5"
                                     << ""
                                     << "{End}{Up}7"
                                     << "67|";
}

void FieldWidgetTest::keys()
{
    QFETCH(QString, initial);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    focusWith(initial);
    // An empty string here clears the clipboard, so rows without one have nothing to paste.
    setClipboard(clipboard);
    keysFrom(keys).simulate(field_);

    QCOMPARE(notationOf(field_->editor()), expected);
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->committedValue(), 0); // no key commits
}

// ---------------------------------------------------------------------------------------------
// Context menu

void FieldWidgetTest::menuCommands_data()
{
    QTest::addColumn<QString>("initial");
    // Keys pressed before the menu is built, to set up the caret or selection.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    // The text of the menu action to trigger, as menuAction looks it up.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // The clipboard text expected after the command; it is empty where nothing set it.
    QTest::addColumn<QString>("clipboardAfter");

    QTest::newRow("cut") << "123"
                         << "{Right}{Shift+End}"
                         << ""
                         << "Cut"
                         << "1|"
                         << "23";
    // Copy fills the clipboard and leaves the selection as it was.
    QTest::newRow("copy") << "123"
                          << "{Right}{Shift+End}"
                          << ""
                          << "Copy"
                          << "1[23]"
                          << "23";
    // Delete removes the selection without touching the clipboard, which keeps its 9.
    QTest::newRow("delete") << "123"
                            << "{Right}{Shift+End}"
                            << "9"
                            << "Delete"
                            << "1|"
                            << "9";
    // With no selection, Paste inserts at the caret, here at 0.
    QTest::newRow("paste") << "123"
                           << ""
                           << "9"
                           << "Paste"
                           << "9|123"
                           << "9";
    QTest::newRow("paste over selection") << "123"
                                          << "{Shift+End}"
                                          << "9"
                                          << "Paste"
                                          << "9|"
                                          << "9";
    // A clipboard that is not a number is refused, and the selection is kept.
    QTest::newRow("paste refused") << "123"
                                   << "{Shift+End}"
                                   << "9x"
                                   << "Paste"
                                   << "[123]"
                                   << "9x";
    QTest::newRow("select all") << "123"
                                << "{Right}"
                                << ""
                                << "Select All"
                                << "[123]"
                                << "";
    // Undoing the typed 4 brings back 123, with the caret at the end where the typing began.
    QTest::newRow("undo typing") << "123"
                                 << "{End}4"
                                 << ""
                                 << "Undo"
                                 << "123|"
                                 << "";
    // Undoing Delete at 0 restores the 1 and puts the caret after it, at 1.
    QTest::newRow("undo deletion") << "123"
                                   << "{Del}"
                                   << ""
                                   << "Undo"
                                   << "1|23"
                                   << "";
}

void FieldWidgetTest::menuCommands()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QFETCH(QString, clipboardAfter);

    focusWith(initial);
    setClipboard(clipboard);
    keysFrom(keys).simulate(field_);
    // The menu is built directly rather than popped up, and is held here so it is deleted when the
    // row ends.
    std::unique_ptr<QMenu> menu(field_->createContextMenu());
    QAction *action = menuAction(menu.get(), command);
    QVERIFY(action);
    // Triggering a disabled action would do nothing, so the row first requires the command to be
    // enabled.
    QVERIFY(action->isEnabled());
    action->trigger();

    QCOMPARE(notationOf(field_->editor()), expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

void FieldWidgetTest::menuEnabledStates_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    // The enabled commands, compared as an ordered list of their texts.
    QTest::addColumn<QStringList>("enabled");

    // Unedited text with no selection and an empty clipboard leaves only Select All enabled.
    QTest::newRow("fresh") << "123"
                           << ""
                           << "" << QStringList{"Select All"};
    // Empty text disables Select All too.
    QTest::newRow("empty") << ""
                           << ""
                           << "" << QStringList{};
    QTest::newRow("selection") << "123"
                               << "{Shift+Right}"
                               << "" << QStringList{"Cut", "Copy", "Delete", "Select All"};
    QTest::newRow("clipboard") << "123"
                               << ""
                               << "7" << QStringList{"Paste", "Select All"};
    // Paste is enabled for any clipboard text, even one that a paste would refuse.
    QTest::newRow("clipboard not a number") << ""
                                            << ""
                                            << "abc" << QStringList{"Paste"};
    // Typing enables Undo.
    QTest::newRow("typed") << ""
                           << "5"
                           << "" << QStringList{"Undo", "Select All"};
    // A refused letter changes nothing, so there is nothing to undo.
    QTest::newRow("refused typing") << ""
                                    << "x"
                                    << "" << QStringList{};
    // Deleting everything enables Undo but disables Select All.
    QTest::newRow("all deleted") << "123"
                                 << "{Ctrl+A}{Del}"
                                 << "" << QStringList{"Undo"};
    // Steps do not enable Undo.
    QTest::newRow("stepped") << "5"
                             << "{Up}{PgDown}"
                             << "" << QStringList{"Select All"};
    // A typed 4 then Shift+Home selects 1234, and the clipboard holds 1, so all six commands are
    // enabled.
    QTest::newRow("everything") << "123"
                                << "4{Shift+Home}"
                                << "1" << QStringList{"Undo",  "Cut",    "Copy",
                                                      "Paste", "Delete", "Select All"};
}

void FieldWidgetTest::menuEnabledStates()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, enabled);

    focusWith(initial);
    keysFrom(keys).simulate(field_);
    setClipboard(clipboard);
    std::unique_ptr<QMenu> menu(field_->createContextMenu());
    QCOMPARE(enabledCommands(menu.get()), enabled);
}

void FieldWidgetTest::menuPopupDoesNotCommit()
{
    focusWith(QString());
    // 150 is above the maximum, so a commit would show as 100.
    QTest::keyClicks(field_, QStringLiteral("150"));
    const QPoint onText = field_->textAreaRect().center();
    // A right press and release on the text opens the context menu as the active popup.
    QTest::mousePress(field_, Qt::RightButton, {}, onText);
    QTest::mouseRelease(field_, Qt::RightButton, {}, onText);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // The text stays 150 and nothing is committed: the popup taking the focus away does not count
    // as leaving the field.
    QCOMPARE(field_->text(), QStringLiteral("150"));
    QCOMPARE(field_->committedValue(), 0);
    // The focus comes back to the field once the menu has closed.
    QTRY_VERIFY(field_->hasFocus());
}

// ---------------------------------------------------------------------------------------------
// Mouse on the text

void FieldWidgetTest::mouseOnText_data()
{
    QTest::addColumn<int>("charactersBefore"); // where to press: after this many; -1 far right
    // When true, a double click follows the single click at the same point.
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("focusedBefore");
    QTest::addColumn<QString>("expected");

    // Press rows start unfocused: the press focuses the field and puts the caret at the pressed
    // gap, whether 0, 2 or the end.
    QTest::newRow("press at start") << 0 << false << false << "|12345";
    QTest::newRow("press inside") << 2 << false << false << "12|345";
    QTest::newRow("press past the end") << -1 << false << false << "12345|";
    // A press in a focused field moves the caret the same way.
    QTest::newRow("press when focused") << 3 << false << true << "123|45";
    // A double click selects everything, focused or not.
    QTest::newRow("double click") << 2 << true << false << "[12345]";
    QTest::newRow("double click when focused") << 4 << true << true << "[12345]";
}

void FieldWidgetTest::mouseOnText()
{
    QFETCH(int, charactersBefore);
    QFETCH(bool, doubleClick);
    QFETCH(bool, focusedBefore);
    QFETCH(QString, expected);

    const QString text = QStringLiteral("12345");
    // Focused rows get the focus first and the text after it.
    if (focusedBefore) {
        field_->setFocus(Qt::TabFocusReason);
        field_->setText(text);
    } else {
        host_->other->setFocus(Qt::OtherFocusReason);
        field_->setText(text); // not committed: the field has no focus
    }
    // The text starts one pixel inside the text area.
    const QRect area = field_->textAreaRect();
    // x is left + 1 plus the pixel width of the first characters; for 2 that is the gap between
    // the 2 and the 3. For -1, area.right() lies beyond the last digit.
    const int x = charactersBefore < 0
                      ? area.right()
                      : area.left() + 1 +
                            field_->fontMetrics().horizontalAdvance(text.left(charactersBefore));
    const QPoint at(x, area.center().y());
    // The single click comes before the double click, as with a real mouse.
    QTest::mouseClick(field_, Qt::LeftButton, {}, at);
    if (doubleClick) {
        QTest::mouseDClick(field_, Qt::LeftButton, {}, at);
        // Ends the double click with a release, so no button is held into the next row.
        QTest::mouseRelease(field_, Qt::LeftButton, {}, at);
    }

    QVERIFY(field_->hasFocus());
    QCOMPARE(notationOf(field_->editor()), expected);
}

// ---------------------------------------------------------------------------------------------
// Drops

void FieldWidgetTest::drop_data()
{
    QTest::addColumn<QString>("dropped");
    // True drops at the text area's rightmost column, after the 3. False drops at its left edge,
    // before it.
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<QString>("expected");

    // The dropped text goes in whole at the drop point, with the caret after it.
    QTest::newRow("minus at start") << "-5" << false << "-5|3";
    // A minus after a digit is taken when dropped, giving 3-5.
    QTest::newRow("minus at end") << "-5" << true << "3-5|";
    QTest::newRow("digits") << "12" << true << "312|";
    // A letter gets the whole drop refused: 3 stays, with the caret at 0.
    QTest::newRow("letters") << "12a" << false << "|3";
}

// Goes through dropText, so only a copy is offered.
void FieldWidgetTest::drop()
{
    QFETCH(QString, dropped);
    QFETCH(bool, atEnd);
    QFETCH(QString, expected);

    focusWith(QStringLiteral("3"));
    const QRect area = field_->textAreaRect();
    const QPoint at(atEnd ? area.right() : area.left(), area.center().y());
    dropText(field_, dropped, at);
    QCOMPARE(notationOf(field_->editor()), expected);
}

void FieldWidgetTest::refusedDropKeepsTheSelection()
{
    focusWith(QStringLiteral("123"));
    keysFrom(QStringLiteral("{Right}{Shift+End}")).simulate(field_);
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("1[23]"));

    const QRect area = field_->textAreaRect();
    // 12a is dropped at the left edge, outside the selected 23.
    dropText(field_, QStringLiteral("12a"), QPoint(area.left(), area.center().y()));

    QCOMPARE(field_->text(), QStringLiteral("123"));
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("1[23]"));
}

// ---------------------------------------------------------------------------------------------
// Spin button

void FieldWidgetTest::spinButtonParts_data()
{
    // True splits the button along its top-right to bottom-left diagonal; false splits it into
    // upper and lower halves.
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("up");

    // The field is 21 pixels high: the button is 17 x 17 and its diagonal passes through the
    // centres of the top-right and bottom-left corner pixels.
    QTest::newRow("diagonal, top-left") << true << 1 << 1 << true;
    // The offsets are read by inButton, so -2,-2 is 15,15 in the 17-pixel square. On the diagonal
    // x + y = 16, through 16,0 and 0,16, a smaller sum is up and a larger one down, so 15 + 15 =
    // 30 is down.
    QTest::newRow("diagonal, bottom-right") << true << -2 << -2 << false;
    // 15,0 sums to 15, so up; 16,1 sums to 17, so down.
    QTest::newRow("diagonal, top-right above") << true << -2 << 0 << true;
    QTest::newRow("diagonal, top-right below") << true << -1 << 1 << false;
    // 0,15 is up and 1,16 is down, by the same rule at the bottom-left corner.
    QTest::newRow("diagonal, bottom-left above") << true << 0 << -2 << true;
    QTest::newRow("diagonal, bottom-left below") << true << 1 << -1 << false;
    // 7,8 and 9,8 lie on either side of 8,8, which is on the line.
    QTest::newRow("diagonal, middle above") << true << 7 << 8 << true;
    QTest::newRow("diagonal, middle below") << true << 9 << 8 << false;
    // Halves split around row 8: rows above it press up and rows below it press down.
    QTest::newRow("halves, top-left") << false << 1 << 1 << true;
    QTest::newRow("halves, top-right") << false << -1 << 0 << true;
    QTest::newRow("halves, bottom-left") << false << 0 << -1 << false;
    QTest::newRow("halves, bottom-right") << false << -2 << -2 << false;
    QTest::newRow("halves, above middle") << false << 8 << 7 << true;
    QTest::newRow("halves, below middle") << false << 8 << 9 << false;
}

void FieldWidgetTest::spinButtonParts()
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
    // Pins the geometry the offsets depend on: 17 x 17 at 81,2, so the last column is 97 and the
    // last row is 18.
    QCOMPARE(field_->spinButtonRect(), QRect(81, 2, 17, 17));

    QTest::mouseClick(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), dx, dy));

    // One click steps 50 once, and only the matching signal fires.
    QCOMPARE(field_->text(), up ? QStringLiteral("51") : QStringLiteral("49"));
    QCOMPARE(ups.count(), up ? 1 : 0);
    QCOMPARE(downs.count(), up ? 0 : 1);
    // A click steps the text but commits nothing.
    QCOMPARE(field_->committedValue(), 0);
}

void FieldWidgetTest::spinButtonIgnoresOtherButtonsAndTheText()
{
    focusWith(QStringLiteral("50"));
    QSignalSpy changes(field_, &TIntSpinEdit::OnChange);
    const QRect button = field_->spinButtonRect();
    // Right and middle presses inside the button, at 83,4 and 95,16, do not step.
    QTest::mouseClick(field_, Qt::RightButton, {}, inButton(button, 2, 2));
    QTest::mouseClick(field_, Qt::MiddleButton, {}, inButton(button, -3, -3));
    // Left presses at column 79, two pixels left of the button, and at 98, one past its right
    // edge, miss it.
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(button.left() - 2, button.top() + 2));
    QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(button.right() + 1, button.top() + 2));
    QCOMPARE(field_->text(), QStringLiteral("50"));
    // The OnChange spy shows that no text change of any kind came from these presses.
    QCOMPARE(changes.count(), 0);
}

void FieldWidgetTest::spinPressTakesTheFocus()
{
    // The text is written before the other widget takes the focus.
    field_->setText(QStringLiteral("7"));
    host_->other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!field_->hasFocus());

    // A press alone, before any release, must step 7 to 8 and focus the field.
    QTest::mousePress(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), 2, 2));
    QVERIFY(field_->hasFocus());
    // The caret sits at 0 after the spin press.
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("|8"));
    // Releasing ends the held press so that the repeating stops.
    QTest::mouseRelease(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), 2, 2));
}

void FieldWidgetTest::spinButtonRepeatsWhileHeld()
{
    const int interval = 10;
    field_->SetInterval(interval);
    focusWith(QStringLiteral("0"));
    const QRect button = field_->spinButtonRect();
    // Point 83,4 is in the up part and 95,16 in the down part.
    const QPoint up = inButton(button, 2, 2);
    const QPoint down = inButton(button, -3, -3);
    QSignalSpy ups(field_, &TIntSpinEdit::OnSpinBtnUpClick);
    QSignalSpy downs(field_, &TIntSpinEdit::OnSpinBtnDownClick);

    QElapsedTimer sincePress;
    // Started just before the press, so the elapsed time bounds how long the first repeat has been
    // waiting.
    sincePress.start();
    QTest::mousePress(field_, Qt::LeftButton, {}, up);
    QCOMPARE(ups.count(), 1); // one step at once
    QCOMPARE(field_->text(), QStringLiteral("1"));

    // The first repeat waits Interval + 200 ms, far longer than Interval itself. Checked only
    // when this wait really ended well before that.
    QTest::qWait(100);
    // With an interval of 10 the first repeat is due 210 ms after the press. The count must still
    // be 1 only if fewer than 160 ms have passed.
    if (sincePress.elapsed() < interval + 200 - 50)
        QCOMPARE(ups.count(), 1);

    // QTRY_VERIFY keeps the event loop running until at least three repeats have followed the
    // first step.
    QTRY_VERIFY(ups.count() >= 4);
    // From 0, each step adds one, so the text equals the count.
    QCOMPARE(field_->text(), QString::number(ups.count()));

    // Off the pressed part (onto the other one): suspended.
    QTest::mouseMove(field_, down);
    // Read after the move. Five intervals later the count must not have grown, and the down part
    // must not have started stepping.
    int count = ups.count();
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);
    QCOMPARE(downs.count(), 0);
    // Moving onto the text area counts as off the pressed part as well.
    QTest::mouseMove(field_, field_->textAreaRect().center());
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);

    // Back on it: resumed.
    QTest::mouseMove(field_, up);
    // Returning to the up part restarts the steps without a new press.
    QTRY_VERIFY(ups.count() >= count + 3);

    // Released: ended.
    QTest::mouseRelease(field_, Qt::LeftButton, {}, up);
    // Counted after the release: no further steps follow, and the text still equals the count.
    count = ups.count();
    QCOMPARE(field_->text(), QString::number(count));
    QTest::qWait(5 * interval);
    QCOMPARE(ups.count(), count);
    QCOMPARE(downs.count(), 0);
    // Held stepping commits nothing.
    QCOMPARE(field_->committedValue(), 0);
}

void FieldWidgetTest::spinButtonHeldStopsAtMaximum()
{
    // At 1 ms per repeat, the 100 steps to 100 fit in the 10 s timeout, even after the longer
    // first delay.
    field_->SetInterval(1);
    focusWith(QStringLiteral("0"));
    QSignalSpy ups(field_, &TIntSpinEdit::OnSpinBtnUpClick);
    const QPoint up = inButton(field_->spinButtonRect(), 2, 2);

    QTest::mousePress(field_, Qt::LeftButton, {}, up);
    QTRY_COMPARE_WITH_TIMEOUT(field_->text(), QStringLiteral("100"), 10000);
    // Up signals keep arriving at the maximum: three more after 100 is reached, while the text
    // stays 100.
    const int atMaximum = ups.count();
    QTRY_VERIFY(ups.count() >= atMaximum + 3);
    QCOMPARE(field_->text(), QStringLiteral("100"));
    QTest::mouseRelease(field_, Qt::LeftButton, {}, up);
}

// ---------------------------------------------------------------------------------------------
// Wheel

void FieldWidgetTest::wheel_data()
{
    QTest::addColumn<QString>("initial");
    // Vertical angle deltas, one per event; 120 is one notch and one step.
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("expected");

    // 120 steps once, and 240 in a single event steps twice.
    QTest::newRow("one notch up") << "50" << QList<int>{120} << "51";
    QTest::newRow("one notch down") << "50" << QList<int>{-120} << "49";
    QTest::newRow("two notches at once") << "50" << QList<int>{240} << "52";
    // Deltas smaller than a notch add up across events: 60 alone stays at 50, while 60 + 60 and
    // four 30s each make one step.
    QTest::newRow("half a notch") << "50" << QList<int>{60} << "50";
    QTest::newRow("two halves") << "50" << QList<int>{60, 60} << "51";
    QTest::newRow("quarters") << "50" << QList<int>{30, 30, 30, 30} << "51";
    // 90 + 30 reaches 120 as well.
    QTest::newRow("three quarters and a quarter") << "50" << QList<int>{90, 30} << "51";
    // 60, -60, 60 nets 60, so there is no step.
    QTest::newRow("halves that cancel") << "50" << QList<int>{60, -60, 60} << "50";
    // Three -60s give one step down at -120, with -60 still pending.
    QTest::newRow("three halves down") << "50" << QList<int>{-60, -60, -60} << "49";
    // 180 steps once and leaves 60 over; the added 60 completes a second notch, giving 52.
    QTest::newRow("notch and a half") << "50" << QList<int>{180, 60} << "52";
    // Held to 0 to 100: 100 stays, and -5 goes down to 0.
    QTest::newRow("at maximum") << "100" << QList<int>{120} << "100";
    QTest::newRow("below minimum") << "-5" << QList<int>{-120} << "0";
    // Empty text reads as 0, so one notch up gives 1.
    QTest::newRow("from empty") << "" << QList<int>{120} << "1";
}

void FieldWidgetTest::wheel()
{
    QFETCH(QString, initial);
    QFETCH(QList<int>, deltas);
    QFETCH(QString, expected);

    focusWith(initial);
    const QPointF at = field_->textAreaRect().center();
    for (const int delta : deltas) {
        // Built with no pixel delta, no button, no modifier and no scroll phase, so the vertical
        // angle delta alone decides.
        QWheelEvent event(at, field_->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Each event is handled before the next is sent, so a remainder carries from one to the
        // next.
        QApplication::sendEvent(field_, &event);
    }
    QCOMPARE(field_->text(), expected);
    // Wheel steps commit nothing.
    QCOMPARE(field_->committedValue(), 0);
}

// ---------------------------------------------------------------------------------------------
// Focus

void FieldWidgetTest::commitOnFocusLoss_data()
{
    QTest::addColumn<QString>("first"); // typed and committed first, if not empty
    QTest::addColumn<QString>("typed"); // typed over the whole text next
    // The text shown after the field is left.
    QTest::addColumn<QString>("expected");
    // committedValue after the field is left.
    QTest::addColumn<int>("committed");

    // Losing the focus commits the typed number.
    QTest::newRow("in range") << ""
                              << "42"
                              << "42" << 42;
    // Above 100, the commit is 100 and the text is rewritten to match.
    QTest::newRow("above maximum") << ""
                                   << "150"
                                   << "100" << 100;
    // -5 commits 0, the minimum, and the text becomes 0.
    QTest::newRow("below minimum") << ""
                                   << "-5"
                                   << "0" << 0;
    // A lone minus commits 0 and leaves the text empty.
    QTest::newRow("lone minus") << ""
                                << "-"
                                << "" << 0;
    // After 12 has been committed, the same lone minus commits 0 and the text reads 0.
    QTest::newRow("lone minus after 12") << "12"
                                         << "-"
                                         << "0" << 0;
    // When the committed value stays 7, 007 is kept as typed. When the value changes from 0 to 7,
    // the text is rewritten as 7.
    QTest::newRow("leading zeros, same value") << "7"
                                               << "007"
                                               << "007" << 7;
    QTest::newRow("leading zeros, new value") << ""
                                              << "007"
                                              << "7" << 7;
    // Eleven digits, more than an int can hold, still commit the maximum, 100.
    QTest::newRow("huge") << ""
                          << "99999999999"
                          << "100" << 100;
}

void FieldWidgetTest::commitOnFocusLoss()
{
    QFETCH(QString, first);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, committed);

    // Shift+Backtab from the button brings the focus back into the field with all its text
    // selected, so the keys replace it. Tab then leaves the field and commits.
    auto typeAndLeave = [this](const QString &keys) {
        QTest::keyClick(host_->other, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(field_->hasFocus());
        // selectionStart at 0 and selectionEnd at the text size mean the whole text is selected.
        QVERIFY(field_->editor().selectionStart() == 0 &&
                field_->editor().selectionEnd() == field_->text().size());
        keysFrom(keys).simulate(field_);
        // Tab moves the focus to the button; that focus loss is what commits.
        QTest::keyClick(field_, Qt::Key_Tab);
        QVERIFY(host_->other->hasFocus());
    };
    // Starts from the button so the first Backtab enters the field.
    host_->other->setFocus(Qt::OtherFocusReason);
    // The optional first pass commits a value, so the second pass shows how a commit behaves when
    // one is already set.
    if (!first.isEmpty())
        typeAndLeave(first);
    typeAndLeave(typed);

    QCOMPARE(field_->text(), expected);
    QCOMPARE(field_->committedValue(), committed);
}

void FieldWidgetTest::selectionSurvivesFocusLoss()
{
    focusWith(QString());
    // Selects the 2 leftward, with the anchor after it and the caret before it.
    keysFrom(QStringLiteral("42{Shift+Left}")).simulate(field_);
    QTest::keyClick(field_, Qt::Key_Tab);
    QVERIFY(!field_->hasFocus());
    // The focus loss commits 42.
    QCOMPARE(field_->committedValue(), 42);
    // The selection, caret end included, survives the loss of focus.
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("4]2["));
}

void FieldWidgetTest::caretBlinks()
{
    // The blink period defaults to 530 ms.
    QCOMPARE(field_->CaretBlinkRate(), 530);
    host_->other->setFocus(Qt::OtherFocusReason);
    // Without the focus, no caret is shown.
    QVERIFY(!field_->isCaretShown());

    // At 20 ms, the 60 ms wait would see several toggles if an unfocused field blinked.
    field_->SetCaretBlinkRate(20);
    QTest::qWait(60);
    QVERIFY(!field_->isCaretShown()); // no caret without the focus

    field_->setFocus(Qt::TabFocusReason);
    // Gaining the focus shows the caret at once.
    QVERIFY(field_->isCaretShown());
    // The three waits see it hide, show and hide again, so it blinks.
    QTRY_VERIFY(!field_->isCaretShown());
    QTRY_VERIFY(field_->isCaretShown());
    QTRY_VERIFY(!field_->isCaretShown());

    QTest::keyClick(field_, Qt::Key_5); // typing shows the caret at once
    QVERIFY(field_->isCaretShown());

    // Losing the focus hides the caret at once, and it stays hidden.
    host_->other->setFocus(Qt::TabFocusReason);
    QVERIFY(!field_->isCaretShown());
    QTest::qWait(60);
    QVERIFY(!field_->isCaretShown());
}

// ---------------------------------------------------------------------------------------------
// Accessibility

void FieldWidgetTest::stepTellsAccessibility()
{
    // Skips where the platform's accessibility cannot be switched on, since then no events reach
    // the handler.
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    // Installed after activation, so QAccessible::isActive must then report true.
    QAccessible::installUpdateHandler(recordValueChanges);
    QVERIFY(QAccessible::isActive());
    focusWith(QStringLiteral("5"));
    // Clears the values raised while focusing and writing 5, so only the steps below count.
    accessibleValues.clear();

    // Up gives 6, the click at -3,-3 in the down part gives 5, and PgUp gives 15.
    QTest::keyClick(field_, Qt::Key_Up);
    QTest::mouseClick(field_, Qt::LeftButton, {}, inButton(field_->spinButtonRect(), -3, -3));
    QTest::keyClick(field_, Qt::Key_PageUp);
    QTest::keyClick(field_, Qt::Key_8); // typing is not a step
    // Switched off before comparing, so no later event adds to the list.
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleValues, (QList<QVariant>{6, 5, 15}));
}

// Screen readers follow the caret and hear what becomes selected.
void FieldWidgetTest::caretAndSelectionTellAccessibility()
{
    if (!setPlatformAccessibilityActive(true))
        QSKIP("the platform's accessibility cannot be switched on (needs Qt6::GuiPrivate)");
    QAccessible::installUpdateHandler(recordValueChanges);
    focusWith(QStringLiteral("123"));
    // Home puts the caret at 0; the clear after it drops events from the setup.
    QTest::keyClick(field_, Qt::Key_Home);
    accessibleCarets.clear();

    // Right gives caret 1. Shift+Right gives caret 2, then selection 1-2. End gives caret 3, then
    // selection 3-3. Each caret event comes before its selection event.
    QTest::keyClick(field_, Qt::Key_Right);
    QTest::keyClick(field_, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(field_, Qt::Key_End);
    setPlatformAccessibilityActive(false);

    QCOMPARE(accessibleCarets,
             (QStringList{QStringLiteral("caret 1"), QStringLiteral("caret 2"),
                          QStringLiteral("selection 1-2"), QStringLiteral("caret 3"),
                          QStringLiteral("selection 3-3")}));
}

// OnChange comes once for every edit that changes the text, and never for one that does not.
void FieldWidgetTest::eachEditReportsOneChange_data()
{
    QTest::addColumn<QString>("keys"); // from a field showing "123" with the caret at the end
    // How many OnChange signals the keys must raise.
    QTest::addColumn<int>("changes");

    QTest::newRow("typed digit") << "4" << 1;
    // A refused letter, Delete at the end and a copy all leave the text as it was and raise no
    // signal.
    QTest::newRow("refused letter") << "a" << 0;
    QTest::newRow("backspace") << "{Backspace}" << 1;
    QTest::newRow("delete at the end") << "{Delete}" << 0;
    QTest::newRow("shift+delete cuts") << "{Shift+Left}{Shift+Delete}" << 1;
    QTest::newRow("ctrl+x cuts") << "{Shift+Left}{Ctrl+X}" << 1;
    QTest::newRow("ctrl+c copies") << "{Shift+Left}{Ctrl+C}" << 0;
    // Ctrl+V pastes the 9 set before the row, making 1239.
    QTest::newRow("ctrl+v pastes") << "{Ctrl+V}" << 1;
    // Up from 123 is held at the maximum, 100; the text changes, so one signal.
    QTest::newRow("step") << "{Up}" << 1;
    QTest::newRow("step at the bound") << "{Up}{Up}" << 1; // 123 -> 100, then 100 stays
}

void FieldWidgetTest::eachEditReportsOneChange()
{
    QFETCH(QString, keys);
    QFETCH(int, changes);

    // The clipboard is set first so the paste row has a 9 to paste.
    setClipboard(QStringLiteral("9"));
    focusWith(QStringLiteral("123"));
    // End puts the caret at the end, as the data assumes, before the spy starts, so the setup
    // raises nothing that is counted.
    QTest::keyClick(field_, Qt::Key_End);
    QSignalSpy changed(field_, &TIntSpinEdit::OnChange);
    fieldtest::keysFrom(keys).simulate(field_);
    QCOMPARE(changed.count(), changes);
}

// Builds the QApplication the widgets need, then runs every private slot through QTest::qExec with
// the command-line arguments.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FieldWidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tintspinedit_test.moc"
