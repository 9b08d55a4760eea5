// SPDX-License-Identifier: MIT
// The text box as assistive technology reads and edits it: units of its text at, before and
// after offsets (the word at the end of the text once made Qt's own reading loop for good),
// character rectangles against where the box draws, and arguments far outside the text, each
// answered at once.

#include "platform/tcontrols.h"

#include "accessibletext.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <limits>
#include <memory>

class TEditAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { window_.reset(); }

    void textByUnits_data();
    void textByUnits();
    void characterRectanglesFollowTheText();
    void hostileArgumentsAnswerAtOnce();

private:
    QAccessibleInterface *accessible() const
    {
        return QAccessible::queryAccessibleInterface(edit_);
    }

    std::unique_ptr<QWidget> window_;
    TEdit *edit_ = nullptr;
};

void TEditAccessibleTest::init()
{
    window_ = std::make_unique<QWidget>();
    edit_ = new TEdit(window_.get());
    edit_->setGeometry(10, 10, 100, 21);
    edit_->SetText(QStringLiteral("83,333.33 BF"));
    window_->resize(200, 60);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TEditAccessibleTest::textByUnits_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("expected"); // "start end text"

    const int character = QAccessible::CharBoundary;
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int whole = QAccessible::NoBoundary;
    // clang-format off
    QTest::newRow("word at the end")        << "at"     << 12 << word      << "10 12 BF";
    QTest::newRow("word at -1, the end")    << "at"     << -1 << word      << "10 12 BF";
    QTest::newRow("number with its space")  << "at"     <<  3 << word      << "0 10 83,333.33 ";
    QTest::newRow("word before the unit")   << "before" << 11 << word      << "0 10 83,333.33 ";
    QTest::newRow("word after the number")  << "after"  <<  0 << word      << "10 12 BF";
    QTest::newRow("no word after the last") << "after"  << 12 << word      << "12 12 ";
    QTest::newRow("sentence at the end")    << "at"     << 12 << sentence  << "0 12 83,333.33 BF";
    QTest::newRow("character at the end")   << "at"     << 12 << character << "12 12 ";
    QTest::newRow("last character")         << "before" << 12 << character << "11 12 F";
    QTest::newRow("whole text")             << "at"     <<  4 << whole     << "0 12 83,333.33 BF";
    QTest::newRow("offset past the end")    << "at"     << 13 << word      << "-1 -1 ";
    QTest::newRow("lowest offset")          << "after"  << std::numeric_limits<int>::min() << sentence << "-1 -1 ";
    // clang-format on
}

void TEditAccessibleTest::textByUnits()
{
    QFETCH(QString, call);
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, expected);

    QAccessibleTextInterface *reader = accessible()->textInterface();
    QVERIFY(reader);
    QCOMPARE(accessibletest::unitRead(reader, call, offset, boundary), expected);
}

// The characters' rectangles lie side by side, and the box itself (QLineEdit's own hit test)
// finds each character at the middle of its rectangle, wherever the caret has scrolled it.
void TEditAccessibleTest::characterRectanglesFollowTheText()
{
    QAccessibleTextInterface *text = accessible()->textInterface();
    edit_->setText(QStringLiteral("83,333.33 BF and a text longer than the box shows"));
    for (int caret : {0, int(edit_->text().size())}) {
        edit_->setCursorPosition(caret); // scrolls the text at the end
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect rect = text->characterRect(i);
            QVERIFY2(rect.isValid(), qPrintable(QString::number(i)));
            if (i > 0)
                QCOMPARE(rect.left(), text->characterRect(i - 1).right() + 1);
            const QPoint middle = edit_->mapFromGlobal(rect.center());
            if (edit_->rect().contains(middle))
                QCOMPARE(edit_->cursorPositionAt(middle), i);
        }
    }
}

void TEditAccessibleTest::hostileArgumentsAnswerAtOnce()
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    QAccessibleTextInterface *text = accessible()->textInterface();
    QAccessibleEditableTextInterface *editable = accessible()->editableTextInterface();
    QVERIFY(text && editable);
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(text->characterRect(lowest), QRect());
    QCOMPARE(text->characterRect(highest), QRect());
    QCOMPARE(text->offsetAtPoint(QPoint(lowest, lowest)), -1);
    QCOMPARE(text->offsetAtPoint(QPoint(highest, highest)), -1);
    QCOMPARE(text->text(lowest, highest), QStringLiteral("83,333.33 BF"));
    text->setSelection(0, highest, lowest);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(0, 12));
    text->setCursorPosition(highest);
    QCOMPARE(text->cursorPosition(), 12);
    editable->insertText(highest, QStringLiteral("!"));
    QCOMPARE(edit_->text(), QStringLiteral("83,333.33 BF!"));
    editable->replaceText(highest, lowest, QStringLiteral("x"));
    QCOMPARE(edit_->text(), QStringLiteral("x"));
    editable->deleteText(lowest, highest);
    QCOMPARE(edit_->text(), QString());
    QVERIFY2(clock.elapsed() < 5000, "the calls took seconds"); // hangs are the fault here
}

QTEST_MAIN(TEditAccessibleTest)
#include "teditaccessible_test.moc"
