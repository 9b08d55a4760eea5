// SPDX-License-Identifier: MIT
// One dimension field on a bare window, read and edited as assistive technology does: through the
// value, text and editable-text interfaces, with the arguments a screen reader sends and with
// hostile ones; every call must answer at once. An error raised by a handler of the edit goes to
// the application's handling of uncaught errors and never out of the interface, since the caller
// below it is the accessibility bridge's D-Bus message handling.

#include "core/errorhandoff.h"
#include "tintspinedit_fixture.h"

#include "accessibletext.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QElapsedTimer>

#include <cmath>
#include <limits>
#include <stdexcept>

using fieldtest::notationOf;

namespace {

// The messages of the errors handed over, as the program's handler for uncaught errors would
// take them: registered for the run, called from within the catch block.
QStringList &handledErrors()
{
    static QStringList messages;
    return messages;
}

void keepHandledError()
{
    try {
        throw;
    } catch (const std::exception &error) {
        handledErrors() << QString::fromUtf8(error.what());
    }
}

} // namespace

class FieldAccessibleTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    void init() { showHost(); }
    void cleanup();

    void editsFromAssistiveTechnology_data();
    void editsFromAssistiveTechnology();
    void textByUnits_data();
    void textByUnits();
    void valueSetIsCommittedWithinTheBounds_data();
    void valueSetIsCommittedWithinTheBounds();
    void hostileArgumentsAnswerAtOnce();
    void selectionRunsFromStartToEnd();
    void descriptionGivesUnitAndRange();

private:
    QAccessibleInterface *accessible() const
    {
        return QAccessible::queryAccessibleInterface(field_);
    }
};

void FieldAccessibleTest::cleanup()
{
    handledErrors().clear();
    closeHost();
}

// How each interface call edits the field "123", what the field then holds, and that an error
// thrown from the field's change notification is handed over, once, with the edit kept.
void FieldAccessibleTest::editsFromAssistiveTechnology_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("after");

    // clang-format off
    QTest::newRow("value set")     << "setCurrentValue 45" << "|45";
    QTest::newRow("text inserted") << "insertText 1 9"     << "19|23";
    QTest::newRow("text deleted")  << "deleteText 0 2"     << "|3";
    QTest::newRow("text replaced") << "replaceText 1 3 7"  << "17|";
    // clang-format on
}

void FieldAccessibleTest::editsFromAssistiveTechnology()
{
    QFETCH(QString, call);
    QFETCH(QString, after);

    focusWith(QStringLiteral("123"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field_);
    QVERIFY(accessible);
    auto *value = accessible->valueInterface();
    auto *editable = accessible->editableTextInterface();
    QVERIFY(value && editable);

    int changes = 0;
    const QObject connectedHere; // the handler goes when this function ends
    connect(field_, &TIntSpinEdit::OnChange, &connectedHere, [&changes] {
        ++changes;
        throw std::runtime_error("Change handler failed");
    });

    const QStringList words = call.split(QLatin1Char(' '));
    const auto number = [&words](int i) { return words.at(i).toInt(); };
    try {
        if (words[0] == QLatin1String("setCurrentValue"))
            value->setCurrentValue(number(1));
        else if (words[0] == QLatin1String("insertText"))
            editable->insertText(number(1), words[2]);
        else if (words[0] == QLatin1String("deleteText"))
            editable->deleteText(number(1), number(2));
        else
            editable->replaceText(number(1), number(2), words[3]);
    } catch (...) {
        QFAIL("the error left the accessibility interface");
    }

    QCOMPARE(notationOf(field_->editor()), after);
    QCOMPARE(changes, 1);
    QCOMPARE(handledErrors(), QStringList{QStringLiteral("Change handler failed")});
}

// What the text interface reads around an offset of "12345" and "-5": the word at the end of a
// number and the offset -1 (the end) once made Qt's own reading loop for good.
void FieldAccessibleTest::textByUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("expected"); // "start end text"

    const int character = QAccessible::CharBoundary;
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int line = QAccessible::LineBoundary;
    // clang-format off
    QTest::newRow("word at the end")         << "12345" << "at"     <<  5 << word      << "0 5 12345";
    QTest::newRow("sentence at the end")     << "12345" << "at"     <<  5 << sentence  << "0 5 12345";
    QTest::newRow("word at -1, the end")     << "12345" << "at"     << -1 << word      << "0 5 12345";
    QTest::newRow("sentence at -1, the end") << "12345" << "at"     << -1 << sentence  << "0 5 12345";
    QTest::newRow("word after the end")      << "12345" << "after"  <<  5 << word      << "5 5 ";
    QTest::newRow("word before the end")     << "12345" << "before" <<  5 << word      << "0 0 ";
    QTest::newRow("character at the end")    << "12345" << "at"     <<  5 << character << "5 5 ";
    QTest::newRow("character before -1")     << "12345" << "before" << -1 << character << "4 5 5";
    QTest::newRow("character after 0")       << "12345" << "after"  <<  0 << character << "1 2 2";
    QTest::newRow("line inside")             << "12345" << "at"     <<  2 << line      << "0 5 12345";
    QTest::newRow("minus is its own word")   << "-5"    << "at"     <<  0 << word      << "0 1 -";
    QTest::newRow("digits after the minus")  << "-5"    << "after"  <<  0 << word      << "1 2 5";
    QTest::newRow("offset -2 refused")       << "12345" << "at"     << -2 << word      << "-1 -1 ";
    QTest::newRow("offset past the end")     << "12345" << "after"  <<  6 << sentence  << "-1 -1 ";
    QTest::newRow("largest offset")          << "12345" << "before" << std::numeric_limits<int>::max() << word << "-1 -1 ";
    QTest::newRow("empty field")             << ""      << "at"     <<  0 << word      << "0 0 ";
    // clang-format on
}

void FieldAccessibleTest::textByUnits()
{
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, expected);

    field_->setText(text);
    QAccessibleTextInterface *reader = accessible()->textInterface();
    QVERIFY(reader);
    QCOMPARE(accessibletest::unitRead(reader, call, offset, boundary), expected);
}

// A value set through the value interface is committed as the user's own commit is: the nearest
// whole number within 0..100, at once (not when the field loses the focus); a value that is no
// number changes nothing.
void FieldAccessibleTest::valueSetIsCommittedWithinTheBounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    const double infinity = std::numeric_limits<double>::infinity();
    // clang-format off
    QTest::newRow("within")              << 45.0          << "45";
    QTest::newRow("fraction rounded")    << 42.7          << "43";
    QTest::newRow("above the maximum")   << 250.0         << "100";
    QTest::newRow("below the minimum")   << -3.0          << "0";
    QTest::newRow("past 32 bits")        << 2147483648.0  << "100";
    QTest::newRow("below 32 bits")       << -2147483649.0 << "0";
    QTest::newRow("huge")                << 1e300         << "100";
    QTest::newRow("huge negative")       << -1e300        << "0";
    QTest::newRow("infinity")            << infinity      << "100";
    QTest::newRow("negative infinity")   << -infinity     << "0";
    QTest::newRow("not a number")        << std::nan("")  << "12";
    // clang-format on
}

void FieldAccessibleTest::valueSetIsCommittedWithinTheBounds()
{
    QFETCH(double, value);
    QFETCH(QString, shown);

    focusWith(QStringLiteral("12"));
    accessible()->valueInterface()->setCurrentValue(value);
    QCOMPARE(field_->text(), shown);
    QCOMPARE(accessible()->valueInterface()->currentValue().toInt(), shown.toInt());
    if (!std::isnan(value))
        QCOMPARE(fieldtest::TestSpinEdit::committedValueOf(*field_), shown.toInt());
    host_->other->setFocus(); // leaving the field commits nothing new
    QCOMPARE(field_->text(), shown);
}

// Arguments far outside the text: each call answers at once, with nothing outside the text.
void FieldAccessibleTest::hostileArgumentsAnswerAtOnce()
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    focusWith(QStringLiteral("12345"));
    QAccessibleTextInterface *text = accessible()->textInterface();
    QAccessibleEditableTextInterface *editable = accessible()->editableTextInterface();
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(text->characterRect(lowest), QRect());
    QCOMPARE(text->characterRect(highest), QRect());
    QCOMPARE(text->characterRect(6), QRect());
    QVERIFY(text->characterRect(5).isValid()); // the caret's column at the end
    QCOMPARE(text->offsetAtPoint(QPoint(lowest, lowest)), -1);
    QCOMPARE(text->offsetAtPoint(QPoint(highest, highest)), -1);
    QCOMPARE(text->offsetAtPoint(QPoint(highest, lowest)), -1);
    QCOMPARE(text->text(lowest, highest), QStringLiteral("12345"));
    QCOMPARE(text->text(highest, lowest), QString());
    text->setSelection(0, lowest, highest);
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("[12345]"));
    text->setCursorPosition(lowest);
    QCOMPARE(notationOf(field_->editor()), QStringLiteral("|12345"));
    editable->insertText(highest, QStringLiteral("6"));
    QCOMPARE(field_->text(), QStringLiteral("123456"));
    editable->insertText(lowest, QStringLiteral("-"));
    QCOMPARE(field_->text(), QStringLiteral("-123456"));
    editable->replaceText(lowest, 1, QStringLiteral("9"));
    QCOMPARE(field_->text(), QStringLiteral("9123456"));
    editable->deleteText(highest, lowest);
    QCOMPARE(field_->text(), QString());
    int start = 0;
    int end = 0;
    text->attributes(highest, &start, &end);
    QVERIFY(start >= 0 && end <= field_->text().size());
    QVERIFY2(clock.elapsed() < 5000, "the calls took seconds"); // hangs are the fault here
}

// The selection is read as start..end, whichever way it was made.
void FieldAccessibleTest::selectionRunsFromStartToEnd()
{
    focusWith(QStringLiteral("12345"));
    field_->select(4, 1); // anchor after the caret, as Shift+Left makes it
    int start = -1;
    int end = -1;
    accessible()->textInterface()->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(1, 4));
    QCOMPARE(accessible()->textInterface()->cursorPosition(), 1);
}

void FieldAccessibleTest::descriptionGivesUnitAndRange()
{
    QCOMPARE(accessible()->text(QAccessible::Description), QStringLiteral("0 to 100"));
    field_->setAccessibleDescription(QStringLiteral("inches"));
    QCOMPARE(accessible()->text(QAccessible::Description), QStringLiteral("inches, 0 to 100"));
    field_->SetMaxValue(250);
    QCOMPARE(accessible()->text(QAccessible::Description), QStringLiteral("inches, 0 to 250"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    core::setUncaughtErrorHandler(keepHandledError);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    FieldAccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tintspinedit_accessible_test.moc"
