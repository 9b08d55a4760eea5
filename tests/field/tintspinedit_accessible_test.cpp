// SPDX-License-Identifier: MIT
// One dimension field on a bare window, edited as assistive technology edits it: through the
// value and editable-text interfaces. An error raised by a handler of the edit goes to the
// application's handling of uncaught errors and never out of the interface, since the caller
// below it is the accessibility bridge's D-Bus message handling.

#include "core/errorhandoff.h"
#include "tintspinedit_fixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>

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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    core::setUncaughtErrorHandler(keepHandledError);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    FieldAccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tintspinedit_accessible_test.moc"
