// SPDX-License-Identifier: MIT
// One dimension field on a bare window, driven by keys: typing, deleting, the caret and the
// selection, the clipboard, overwriting, stepping; the context menu's commands and when they are
// enabled; one change reported per edit; the value read from the text.

#include "tintspinedit_fixture.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

using fieldtest::enabledCommands;
using fieldtest::keysFrom;
using fieldtest::menuAction;
using fieldtest::notationOf;
using fieldtest::setClipboard;

// Each test function, and each data row of one, starts on a freshly shown host: Qt Test calls init
// before it and cleanup after it. No text, caret, selection, undo history or overwrite mode
// carries from one row to the next.
class FieldKeysTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    void init() { showHost(); }
    void cleanup() { closeHost(); }

    void keys_data();
    void keys();
    void menuCommands_data();
    void menuCommands();
    void menuEnabledStates_data();
    void menuEnabledStates();
    void eachEditReportsOneChange_data();
    void eachEditReportsOneChange();
    void valueOfTheText_data();
    void valueOfTheText();
};

// ---------------------------------------------------------------------------------------------
// Keys

void FieldKeysTest::keys_data()
{
    // initial is the text the field is focused with, clipboard is what the clipboard holds before
    // the keys, and keys is a sequence written in the braced notation that keysFrom reads.
    // expected is the editor's text with its caret marked. As the rows show, | is a caret with
    // nothing selected, [ is a selection's anchor and ] is its caret, so 12]3[ has the caret at 2
    // and the anchor at 3.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // clang-format off
    // Typing.
    QTest::newRow("digits")                   << ""     << ""    << "123"                                      << "123|";
    // Typed characters other than digits leave the text and caret as they were, so typing 1a2
    // .+,3xZ gives only 123.
    QTest::newRow("others dropped")           << ""     << ""    << "1a2 .+,3xZ"                               << "123|";
    // A typed minus is taken only at position 0 of a text without one, or over a selection, as in
    // minus over all. The next rows refuse it after a digit and as a second sign, and refuse a
    // digit typed before the sign.
    QTest::newRow("minus at the start")       << "5"    << ""    << "-"                                        << "-|5";
    QTest::newRow("minus after a digit")      << "5"    << ""    << "{End}-"                                   << "5|";
    QTest::newRow("second minus")             << "-5"   << ""    << "-"                                        << "|-5";
    QTest::newRow("digit before minus")       << "-5"   << ""    << "1"                                        << "|-5";
    QTest::newRow("minus over all")           << "-5"   << ""    << "{Ctrl+A}-"                                << "-|";
    QTest::newRow("digit over all")           << "123"  << ""    << "{Ctrl+A}7"                                << "7|";
    // Typing over a selection replaces it: in 123 with 23 selected, the 9 takes the place of 23
    // and gives 19.
    QTest::newRow("digit over part")          << "123"  << ""    << "{End}{Shift+Left}{Shift+Left}9"           << "19|";
    // Deleting.
    QTest::newRow("backspace")                << "123"  << ""    << "{End}{Backspace}"                         << "12|";
    // Backspace at position 0 and Del at the end have nothing to remove and leave the text and
    // caret unchanged.
    QTest::newRow("backspace at start")       << "123"  << ""    << "{Backspace}"                              << "|123";
    QTest::newRow("delete")                   << "123"  << ""    << "{Del}"                                    << "|23";
    QTest::newRow("delete at end")            << "123"  << ""    << "{End}{Del}"                               << "123|";
    QTest::newRow("backspace selection")      << "123"  << ""    << "{End}{Shift+Home}{Backspace}"             << "|";
    QTest::newRow("delete selection")         << "123"  << ""    << "{Shift+Right}{Del}"                       << "|23";
    // Caret and selection.
    QTest::newRow("left and right")           << "123"  << ""    << "{Right}{Right}{Left}"                     << "1|23";
    QTest::newRow("shift+right")              << "123"  << ""    << "{Right}{Shift+Right}{Shift+Right}"        << "1[23]";
    QTest::newRow("shift+left")               << "123"  << ""    << "{End}{Shift+Left}"                        << "12]3[";
    QTest::newRow("home and end")             << "123"  << ""    << "{End}{Home}{Right}"                       << "1|23";
    QTest::newRow("shift+home")               << "123"  << ""    << "{End}{Shift+Home}"                        << "]123[";
    QTest::newRow("shift+end")                << "123"  << ""    << "{Right}{Shift+End}"                       << "1[23]";
    // Ctrl+Left from the end of -123 goes straight to 0, and Ctrl+Right from 1 goes straight to
    // the end, so the minus and the digits are crossed in one jump.
    QTest::newRow("ctrl+left over minus")     << "-123" << ""    << "{End}{Ctrl+Left}"                         << "|-123";
    QTest::newRow("ctrl+right")               << "-123" << ""    << "{Right}{Ctrl+Right}"                      << "-123|";
    QTest::newRow("ctrl+shift+left")          << "123"  << ""    << "{End}{Ctrl+Shift+Left}"                   << "]123[";
    QTest::newRow("ctrl+shift+right")         << "123"  << ""    << "{Right}{Ctrl+Shift+Right}"                << "1[23]";
    QTest::newRow("ctrl+a")                   << "123"  << ""    << "{Ctrl+A}"                                 << "[123]";
    // Escape ends a select-all selection and leaves the caret where it was, at 3. Return and Enter
    // change neither the caret nor the text, and the committed value check in keys shows they
    // commit nothing.
    QTest::newRow("escape")                   << "123"  << ""    << "{Ctrl+A}{Esc}"                            << "123|";
    QTest::newRow("enter")                    << "123"  << ""    << "{Right}{Return}{Enter}"                   << "1|23";
    // Clipboard.
    QTest::newRow("ctrl+x, ctrl+v")           << "123"  << ""    << "{Shift+Right}{Ctrl+X}{End}{Ctrl+V}"       << "231|";
    QTest::newRow("shift+del, shift+ins")     << "123"  << ""    << "{Shift+Right}{Shift+Del}{End}{Shift+Ins}" << "231|";
    QTest::newRow("ctrl+ins copies")          << "123"  << ""    << "{Shift+Right}{Ctrl+Ins}{End}{Ctrl+V}"     << "1231|";
    QTest::newRow("ctrl+c copies")            << "123"  << ""    << "{Ctrl+A}{Ctrl+C}{End}{Shift+Ins}"         << "123123|";
    QTest::newRow("paste over part")          << "123"  << "45"  << "{Shift+Right}{Ctrl+V}"                    << "45|23";
    // A clipboard holding a character that is neither a digit nor a minus is refused whole: the
    // selection stays and nothing is inserted. An empty clipboard leaves the field the same way,
    // as paste nothing shows.
    QTest::newRow("paste refused")            << "123"  << "12a" << "{Ctrl+A}{Ctrl+V}"                         << "[123]";
    QTest::newRow("paste refused, insert")    << "123"  << "1 2" << "{Right}{Shift+Ins}"                       << "1|23";
    // Unlike typing, pasting a minus after a digit is taken, giving texts such as 1-5 and 5-3 that
    // valueOfTheText reads as no number. Pasting a minus in front of an existing minus is refused.
    QTest::newRow("paste -5 after 1")         << "1"    << "-5"  << "{End}{Ctrl+V}"                            << "1-5|";
    QTest::newRow("paste -3 after 5")         << "5"    << "-3"  << "{End}{Ctrl+V}"                            << "5-3|";
    QTest::newRow("paste minus before minus") << "-5"   << "-3"  << "{Ctrl+V}"                                 << "|-5";
    QTest::newRow("paste nothing")            << "123"  << ""    << "{Ctrl+A}{Ctrl+V}"                         << "[123]";
    // Overwrite.
    QTest::newRow("insert key overwrites")    << "123"  << ""    << "{Ins}9"                                   << "9|23";
    QTest::newRow("insert key back")          << "123"  << ""    << "{Ins}9{Ins}8"                             << "98|23";
    QTest::newRow("overwrite at end")         << "12"   << ""    << "{Ins}{End}34"                             << "1234|";
    QTest::newRow("overwrite paste")          << "123"  << "45"  << "{Ins}{Right}{Ctrl+V}"                     << "145|3";
    QTest::newRow("overwrite refused")        << "123"  << "4x"  << "{Ins}{Right}{Ctrl+V}x"                    << "1|23";
    // Stepping.
    QTest::newRow("up")                       << "5"    << ""    << "{End}{Up}"                                << "6|";
    QTest::newRow("up at maximum")            << "100"  << ""    << "{End}{Up}"                                << "100|";
    QTest::newRow("down from empty")          << ""     << ""    << "{Down}"                                   << "|0";
    QTest::newRow("down at minimum")          << "0"    << ""    << "{End}{Down}"                              << "0|";
    // After a step the caret keeps its index if the new text is long enough: index 2 in 95 stays 2
    // in 100. Otherwise it goes to 0, as down from 100 and down from -5 show.
    QTest::newRow("page up")                  << "95"   << ""    << "{End}{PgUp}"                              << "10|0";
    QTest::newRow("page down")                << "7"    << ""    << "{End}{PgDown}"                            << "0|";
    QTest::newRow("up from empty")            << ""     << ""    << "{Up}"                                     << "|1";
    QTest::newRow("up from -50")              << "-50"  << ""    << "{End}{Up}"                                << "-49|";
    QTest::newRow("up from 150")              << "150"  << ""    << "{End}{Up}"                                << "100|";
    QTest::newRow("down from 150")            << "150"  << ""    << "{End}{Down}"                              << "149|";
    QTest::newRow("down from -5")             << "-5"   << ""    << "{End}{Down}"                              << "|0";
    QTest::newRow("down from 100")            << "100"  << ""    << "{End}{Down}"                              << "|99";
    // Shift and Ctrl change neither the direction nor the size of a step (5 pages up to 15, 50
    // pages down to 40), and Shift+Up selects nothing.
    QTest::newRow("shift+up")                 << "5"    << ""    << "{Shift+Up}"                               << "|6";
    QTest::newRow("ctrl+down")                << "5"    << ""    << "{Ctrl+Down}"                              << "|4";
    QTest::newRow("ctrl+shift+pgup")          << "5"    << ""    << "{Ctrl+Shift+PgUp}"                        << "|15";
    QTest::newRow("shift+pgdown")             << "50"   << ""    << "{Shift+PgDown}"                           << "|40";
    // With 23 selected after the 1, Down steps 123 to 122 and leaves the caret at 1 with nothing
    // selected. A digit typed after a step is inserted at the caret as usual, giving 67 from 6.
    QTest::newRow("step ends selection")      << "123"  << ""    << "{Right}{Shift+End}{Down}"                 << "1|22";
    QTest::newRow("type after step")          << "5"    << ""    << "{End}{Up}7"                               << "67|";
    // clang-format on
}

void FieldKeysTest::keys()
{
    QFETCH(QString, initial);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    // The field is focused with the text first and the clipboard is set next, so the keys run on
    // both. The field must still have focus afterwards, which shows that none of the rows' keys
    // moves focus away.
    focusWith(initial);
    setClipboard(clipboard);
    keysFrom(keys).simulate(field_);

    QCOMPARE(notationOf(field_->editor()), expected);
    QVERIFY(field_->hasFocus());
    QCOMPARE(field_->committedValue(), 0); // no key commits
}

// ---------------------------------------------------------------------------------------------
// Context menu

void FieldKeysTest::menuCommands_data()
{
    // The keys run before the menu is built, so the enabled state of each command follows the
    // selection, clipboard and undo history they leave. clipboardAfter is the clipboard's text
    // once the command has run.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("clipboardAfter");

    // clang-format off
    QTest::newRow("cut")                  << "123" << "{Right}{Shift+End}" << ""   << "Cut"        << "1|"    << "23";
    QTest::newRow("copy")                 << "123" << "{Right}{Shift+End}" << ""   << "Copy"       << "1[23]" << "23";
    // Delete removes the selection without touching the clipboard, which still holds its 9.
    QTest::newRow("delete")               << "123" << "{Right}{Shift+End}" << "9"  << "Delete"     << "1|"    << "9";
    QTest::newRow("paste")                << "123" << ""                   << "9"  << "Paste"      << "9|123" << "9";
    QTest::newRow("paste over selection") << "123" << "{Shift+End}"        << "9"  << "Paste"      << "9|"    << "9";
    QTest::newRow("paste refused")        << "123" << "{Shift+End}"        << "9x" << "Paste"      << "[123]" << "9x";
    QTest::newRow("select all")           << "123" << "{Right}"            << ""   << "Select All" << "[123]" << "";
    // Undo takes back the last typed or deleted character: the typed 4 goes and the caret returns
    // to the end, and the deleted 1 comes back with the caret after it.
    QTest::newRow("undo typing")          << "123" << "{End}4"             << ""   << "Undo"       << "123|"  << "";
    QTest::newRow("undo deletion")        << "123" << "{Del}"              << ""   << "Undo"       << "1|23"  << "";
    // clang-format on
}

void FieldKeysTest::menuCommands()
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
    // The menu returned by createContextMenu is owned here and is deleted when the test function
    // returns. The command must be found and enabled before it is triggered, so a disabled command
    // fails the row instead of doing nothing.
    std::unique_ptr<QMenu> menu(field_->createContextMenu());
    QAction *action = menuAction(menu.get(), command);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();

    QCOMPARE(notationOf(field_->editor()), expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

void FieldKeysTest::menuEnabledStates_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    // enabledCommands is compared as a whole list, so each row names the commands in the order the
    // menu holds them, as the everything row shows.
    QTest::addColumn<QStringList>("enabled");

    // clang-format off
    QTest::newRow("fresh")                  << "123" << ""              << ""    << QStringList{"Select All"};
    // As the rows show, Select All needs a non-empty text, and Cut, Copy and Delete need a
    // selection. Paste needs only a non-empty clipboard, even one such as abc that it would then
    // refuse. Undo needs a typed or deleted edit, so a refused key or a step leaves it off.
    QTest::newRow("empty")                  << ""    << ""              << ""    << QStringList{};
    QTest::newRow("selection")              << "123" << "{Shift+Right}" << ""    << QStringList{"Cut", "Copy", "Delete", "Select All"};
    QTest::newRow("clipboard")              << "123" << ""              << "7"   << QStringList{"Paste", "Select All"};
    QTest::newRow("clipboard not a number") << ""    << ""              << "abc" << QStringList{"Paste"};
    QTest::newRow("typed")                  << ""    << "5"             << ""    << QStringList{"Undo", "Select All"};
    QTest::newRow("refused typing")         << ""    << "x"             << ""    << QStringList{};
    QTest::newRow("all deleted")            << "123" << "{Ctrl+A}{Del}" << ""    << QStringList{"Undo"};
    QTest::newRow("stepped")                << "5"   << "{Up}{PgDown}"  << ""    << QStringList{"Select All"};
    QTest::newRow("everything")             << "123" << "4{Shift+Home}" << "1"   << QStringList{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    // clang-format on
}

void FieldKeysTest::menuEnabledStates()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, enabled);

    focusWith(initial);
    keysFrom(keys).simulate(field_);
    // The clipboard is set after the keys, so the menu sees the row's clipboard whatever the keys
    // did to it.
    setClipboard(clipboard);
    std::unique_ptr<QMenu> menu(field_->createContextMenu());
    QCOMPARE(enabledCommands(menu.get()), enabled);
}

// OnChange comes once for every edit that changes the text, and never for one that does not.
void FieldKeysTest::eachEditReportsOneChange_data()
{
    QTest::addColumn<QString>("keys"); // from a field showing "123" with the caret at the end
    QTest::addColumn<int>("changes");

    // clang-format off
    QTest::newRow("typed digit")       << "4"                          << 1;
    QTest::newRow("refused letter")    << "a"                          << 0;
    QTest::newRow("backspace")         << "{Backspace}"                << 1;
    QTest::newRow("delete at the end") << "{Delete}"                   << 0;
    QTest::newRow("shift+delete cuts") << "{Shift+Left}{Shift+Delete}" << 1;
    QTest::newRow("ctrl+x cuts")       << "{Shift+Left}{Ctrl+X}"       << 1;
    QTest::newRow("ctrl+c copies")     << "{Shift+Left}{Ctrl+C}"       << 0;
    // The clipboard holds 9, so Ctrl+V turns 123 into 1239. Refused letters, Del at the end and
    // Ctrl+C leave the text alone and so report nothing.
    QTest::newRow("ctrl+v pastes")     << "{Ctrl+V}"                   << 1;
    QTest::newRow("step")              << "{Up}"                       << 1;
    QTest::newRow("step at the bound") << "{Up}{Up}"                   << 1; // 123 -> 100, then 100 stays
    // clang-format on
}

void FieldKeysTest::eachEditReportsOneChange()
{
    QFETCH(QString, keys);
    QFETCH(int, changes);

    // The clipboard, the focusing and the End key all come before the spy exists, so only the
    // row's own keys are counted.
    setClipboard(QStringLiteral("9"));
    focusWith(QStringLiteral("123"));
    QTest::keyClick(field_, Qt::Key_End);
    QSignalSpy changed(field_, &TIntSpinEdit::OnChange);
    fieldtest::keysFrom(keys).simulate(field_);
    QCOMPARE(changed.count(), changes);
}

// ---------------------------------------------------------------------------------------------
// The value read from the text

// Value() reads whatever the text holds, bounds aside: beyond 32 bits it saturates to the nearest
// bound, and a text that is no number reads 0 and signals OnValidationError on every read.
void FieldKeysTest::valueOfTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // readable false means the text is no number, so each call to Value reads 0 and emits
    // OnValidationError once.
    QTest::addColumn<bool>("readable");

    // clang-format off
    QTest::newRow("empty")              << ""                                << 0                 << true;
    QTest::newRow("zero")               << "0"                               << 0                 << true;
    QTest::newRow("leading zeros")      << "007"                             << 7                 << true;
    QTest::newRow("minus zero")         << "-0"                              << 0                 << true;
    // Value does not apply the field's bounds, so -50 reads as -50 even though stepping treats 0
    // as the minimum.
    QTest::newRow("below the minimum")  << "-50"                             << -50               << true;
    QTest::newRow("2^31")               << "2147483648"                      << 2147483647        << true;
    QTest::newRow("30 digits")          << "123456789012345678901234567890"  << 2147483647        << true;
    // -2147483647 - 1 is the int minimum written so that it stays an int: 2147483648 does not fit
    // in an int, so a literal -2147483648 would negate a wider type.
    QTest::newRow("30 digits negative") << "-123456789012345678901234567890" << (-2147483647 - 1) << true;
    QTest::newRow("lone minus")         << "-"                               << 0                 << false;
    QTest::newRow("two minus signs")    << "--"                              << 0                 << false;
    QTest::newRow("minus inside")       << "1-52"                            << 0                 << false;
    QTest::newRow("difference")         << "5-3"                             << 0                 << false;
    // clang-format on
}

void FieldKeysTest::valueOfTheText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, readable);

    // focusWith puts the text in as it stands, even a text typing would refuse, such as 1-52; the
    // comparison after it checks that nothing was dropped.
    focusWith(text);
    QCOMPARE(field_->text(), text);
    QSignalSpy errors(field_, &TIntSpinEdit::OnValidationError);
    // Value is read twice, and the error count must grow by one on each read, so the signal comes
    // with every read and not just once per text.
    QCOMPARE(field_->Value(), value);
    QCOMPARE(errors.count(), readable ? 0 : 1);
    QCOMPARE(field_->Value(), value);
    QCOMPARE(errors.count(), readable ? 0 : 2);
    QCOMPARE(field_->text(), text); // reading changes nothing
}

// QTEST_MAIN creates the application object that the widgets and the clipboard need and runs every
// private slot. The moc file is included because FieldKeysTest, a Q_OBJECT class, is declared in
// this source file.
QTEST_MAIN(FieldKeysTest)

#include "tintspinedit_keys_test.moc"
