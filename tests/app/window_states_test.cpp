// SPDX-License-Identifier: MIT
// The fixed window maximised and restored: by the program, by Qt's own title bar (which asks the
// window, not the widget) and full screen. Maximised, it takes the size it is given with every
// control where it was; restored, it is fixed at its designed size again. And the window asks
// for no maximise box.

#include "window_fixture.h"

#include <QWindow>

class WindowStatesTest : public QObject, private windowtest::WindowFixture {
    Q_OBJECT

private slots:
    void init() { showForm(); }
    void cleanup() { closeForm(); }

    void noMaximiseBox();
    void enlargedAndRestored_data();
    void enlargedAndRestored();
};

void WindowStatesTest::noMaximiseBox()
{
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(form_->minimumSize(), QSize(325, 188));
    QCOMPARE(form_->maximumSize(), QSize(325, 188));
}

enum class Request { ShowMaximized, TitleBarMaximize, FullScreen };
Q_DECLARE_METATYPE(Request)

void WindowStatesTest::enlargedAndRestored_data()
{
    QTest::addColumn<Request>("request");
    QTest::newRow("maximised by the program") << Request::ShowMaximized;
    QTest::newRow("maximised from Qt's title bar") << Request::TitleBarMaximize;
    QTest::newRow("full screen") << Request::FullScreen;
}

void WindowStatesTest::enlargedAndRestored()
{
    QFETCH(Request, request);
    typeDimensions(QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"));
    clickCalculate();
    QHash<QString, QRect> designed;
    for (const QWidget *child : form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        designed.insert(child->objectName(), child->geometry());

    switch (request) {
    case Request::ShowMaximized:
        form_->showMaximized();
        break;
    case Request::TitleBarMaximize:
        // What the title bar's button does: asks the window; the widget hears of it only once
        // the window system has answered, so the size must be let go at the request.
        form_->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QCOMPARE(form_->minimumSize(), QSize(0, 0));
        break;
    case Request::FullScreen:
        form_->showFullScreen();
        break;
    }
    const QSize screen = form_->screen()->availableGeometry().size();
    QTRY_VERIFY(form_->width() > 325 && form_->height() > 188);
    QVERIFY(form_->width() <= screen.width() && form_->height() <= screen.height());
    for (const QWidget *child : form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->geometry(), designed.value(child->objectName()));
    QCOMPARE(form_->Spin1->text(), QStringLiteral("100"));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("83,333.33 BF"));

    form_->showNormal();
    QTRY_COMPARE(form_->size(), QSize(325, 188));
    QCOMPARE(form_->minimumSize(), QSize(325, 188));
    QCOMPARE(form_->maximumSize(), QSize(325, 188));
    for (const QWidget *child : form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->geometry(), designed.value(child->objectName()));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("83,333.33 BF"));
}

int main(int argc, char **argv)
{
    return windowtest::run<WindowStatesTest>(argc, argv);
}

#include "window_states_test.moc"
