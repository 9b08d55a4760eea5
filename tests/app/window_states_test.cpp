// SPDX-License-Identifier: MIT
// The fixed window maximised and restored: by the program, by Qt's own title bar (which asks the
// window, not the widget) and full screen. Maximised, it takes the size it is given with every
// control where it was; restored, it is held at its designed size again. The frame it asks for:
// fixed and without a maximise box, or, under a window manager that keeps a maximise box on
// every window (openbox), maximisable with sizes outside the maximised state that no drag can
// reach.

#include "window_fixture.h"

#include <QWindow>

namespace {

// The window as it is built under openbox.
class UnderOpenbox : public TForm1 {
public:
    using TForm1::TForm1;

protected:
    QString windowManagerName() const override { return QStringLiteral("Openbox"); }
};

enum class Manager { Other, Openbox };

struct Frame {
    bool maximiseBox;
    QSize minimum, maximum, base, increment;
};

Frame expectedFrame(Manager manager)
{
    if (manager == Manager::Other)
        return {false, {325, 188}, {325, 188}, {0, 0}, {0, 0}};
    return {true, {325, 188}, {325 + 16383, 188 + 16383}, {325, 188}, {16384, 16384}};
}

} // namespace

Q_DECLARE_METATYPE(Manager)

class WindowStatesTest : public QObject, private windowtest::WindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QFETCH(Manager, manager);
        if (manager == Manager::Openbox)
            showForm<UnderOpenbox>();
        else
            showForm();
    }
    void cleanup() { closeForm(); }

    void frame_data();
    void frame();
    void enlargedAndRestored_data();
    void enlargedAndRestored();

private:
    void verifyHeld(Manager manager);
};

// The widget's frame, and the window's: Qt hands a new window the widget's minimum and maximum
// size but not its base size and increment, which the form gives it itself.
void WindowStatesTest::verifyHeld(Manager manager)
{
    const Frame expected = expectedFrame(manager);
    QCOMPARE(bool(form_->windowFlags() & Qt::WindowMaximizeButtonHint), expected.maximiseBox);
    QCOMPARE(form_->minimumSize(), expected.minimum);
    QCOMPARE(form_->maximumSize(), expected.maximum);
    QCOMPARE(form_->baseSize(), expected.base);
    QCOMPARE(form_->sizeIncrement(), expected.increment);
    const QWindow *window = form_->windowHandle();
    QCOMPARE(window->minimumSize(), expected.minimum);
    QCOMPARE(window->maximumSize(), expected.maximum);
    if (manager == Manager::Openbox) {
        QCOMPARE(window->baseSize(), expected.base);
        QCOMPARE(window->sizeIncrement(), expected.increment);
    }
}

void WindowStatesTest::frame_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::newRow("any other window manager") << Manager::Other;
    QTest::newRow("openbox") << Manager::Openbox;
}

void WindowStatesTest::frame()
{
    QFETCH(Manager, manager);
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(form_->size(), QSize(325, 188));
    verifyHeld(manager);
}

enum class Request { ShowMaximized, TitleBarMaximize, FullScreen };
Q_DECLARE_METATYPE(Request)

void WindowStatesTest::enlargedAndRestored_data()
{
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<Request>("request");
    for (const auto &[name, manager] :
         {std::pair{"", Manager::Other}, std::pair{"openbox: ", Manager::Openbox}}) {
        const QByteArray prefix(name);
        QTest::newRow(prefix + "maximised by the program") << manager << Request::ShowMaximized;
        QTest::newRow(prefix + "maximised from Qt's title bar")
            << manager << Request::TitleBarMaximize;
        QTest::newRow(prefix + "full screen") << manager << Request::FullScreen;
    }
}

void WindowStatesTest::enlargedAndRestored()
{
    QFETCH(Manager, manager);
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
        QCOMPARE(form_->sizeIncrement(), QSize(0, 0));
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
    verifyHeld(manager);
    for (const QWidget *child : form_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(child->geometry(), designed.value(child->objectName()));
    QCOMPARE(form_->Edit1->text(), QStringLiteral("83,333.33 BF"));
}

int main(int argc, char **argv)
{
    return windowtest::run<WindowStatesTest>(argc, argv);
}

#include "window_states_test.moc"
