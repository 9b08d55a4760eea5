// SPDX-License-Identifier: MIT
// The application object: its handling of an error that escapes an event handler, and the
// application icon, given to the windows once the main form has first been painted.

#include "modalbox.h"
#include "platform/tapplication.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include <stdexcept>

namespace {

// A control that takes the mouse on a press, as a control does while something is dragged, and
// then fails. Like every control of ours, it hands the error to the application where Qt
// called it.
class GrabbingControl : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override
    try {
        grabMouse();
        throw std::runtime_error("Drag failed");
    } catch (...) {
        core::handOverException();
    }
};

// A form of nothing but its size.
class PlainForm : public TForm {
public:
    explicit PlainForm(QWidget *parent = nullptr) : TForm(parent) { resize(200, 100); }
};

// Notes whether the application icon was there when the form's first paint began, and when
// that paint began.
class FirstPaintWatcher : public QObject {
public:
    bool painted = false;
    bool iconAtFirstPaint = false;
    QElapsedTimer sinceFirstPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            iconAtFirstPaint = !QApplication::windowIcon().isNull();
            sinceFirstPaint.start();
        }
        return false;
    }
};

} // namespace

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void errorInAHandlerCancelsTheMouseCapture();
    void iconAFifthOfASecondAfterTheFirstPaint();
    void iconAfterTheMainFormsFirstPaint(); // runs the main form: keep it last
};

void TApplicationTest::errorInAHandlerCancelsTheMouseCapture()
{
    QWidget window;
    window.resize(200, 100);
    auto *control = new GrabbingControl(&window);
    control->setGeometry(10, 10, 100, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString reported;
    QWidget *grabberWhileReported = control;
    modalbox::forEachShownWhile(
        [control] { QTest::mousePress(control, Qt::LeftButton, {}, QPoint(5, 5)); },
        [&](QMessageBox *box) {
            reported = box->text();
            grabberWhileReported = QWidget::mouseGrabber();
            box->accept();
        });

    QCOMPARE(reported, QStringLiteral("Drag failed."));
    // Cancelled before the box is shown, and still so afterwards.
    QCOMPARE(grabberWhileReported, nullptr);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void TApplicationTest::iconAFifthOfASecondAfterTheFirstPaint()
{
    // Long enough that the window's first picture reaches the screen before the icon's images
    // are decoded and sent; short enough that the title bar never shows the window without it
    // for long.
    QCOMPARE(Application->IconDelay(), std::chrono::milliseconds(200));
}

void TApplicationTest::iconAfterTheMainFormsFirstPaint()
{
    QVERIFY(QApplication::windowIcon().isNull());
    // A delay of its own, told apart from the first paint by the clock (a timer never fires
    // early; the test does not depend on how late it fires).
    const std::chrono::milliseconds delay(300);
    Application->SetIconDelay(delay);
    PlainForm *form = nullptr;
    Application->CreateForm(form);
    FirstPaintWatcher watcher;
    form->installEventFilter(&watcher);

    // Once the icon is there, note what the window got and close it, which ends Run().
    QList<QSize> sizes;
    qint64 iconAfterMs = -1;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!form->windowIcon().isNull() && form->isVisible()) {
            iconAfterMs = watcher.sinceFirstPaint.elapsed();
            sizes = form->windowIcon().availableSizes();
            form->close();
        }
    });
    poll.start();
    QTimer::singleShot(10000, form, &QWidget::close); // in case the icon never comes
    Application->Run();

    QCOMPARE(form, nullptr); // destroyed when Run() returned, and the program's pointer cleared
    QVERIFY(watcher.painted);
    QVERIFY2(!watcher.iconAtFirstPaint, "the icon was read before the first paint");
    QVERIFY2(iconAfterMs >= delay.count(), qPrintable(QString::number(iconAfterMs)));
    QCOMPARE(sizes.size(), 6);
    QVERIFY(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256)));
}

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Test"));
    TApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tapplication_test.moc"
