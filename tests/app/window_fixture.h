// SPDX-License-Identifier: MIT
#pragma once

// The calculator window as its tests drive it: keys go to the focused widget, a fresh window for
// every test, and the dimensions typed into its fields.

#include "Unit1.h"
#include "platform/tapplication.h"
#include "platform/tform.h"

#include <QTest>

#include <memory>

namespace windowtest {

inline QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(no focus)");
}

// Key presses go where a user's would: to the widget with the keyboard focus.
inline void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

inline void type(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClicks(focus, text);
}

inline void backtab()
{
    press(Qt::Key_Backtab, Qt::ShiftModifier);
}

// A fresh, active window for every test: a test class derives from this next to QObject and
// calls showForm() from its init() and closeForm() from its cleanup().
class WindowFixture {
protected:
    template <typename Form = TForm1> void showForm()
    {
        form_ = TForm::Create<Form>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void closeForm() { form_.reset(); }

    // Types the three dimensions into the fields of a freshly activated window, moving on by Tab.
    void typeDimensions(const QString &thickness, const QString &width, const QString &length)
    {
        QCOMPARE(focusName(), QStringLiteral("Spin1"));
        type(thickness);
        press(Qt::Key_Tab);
        type(width);
        press(Qt::Key_Tab);
        type(length);
    }

    void clickCalculate() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }

    std::unique_ptr<TForm1> form_;
};

// The body of main(): the application as the program sets it up, then the tests of `Test`.
template <typename Test> int run(int argc, char **argv)
{
    TApplication app(argc, argv);
    app.SetTitle(QStringLiteral("Kelvarin"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace windowtest
