// The application object's handling of an error that escapes an event handler.

#include "modalbox.h"
#include "platform/tapplication.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

#include <stdexcept>

namespace {

// A control that takes the mouse on a press, as a control does while something is dragged, and
// then fails.
class GrabbingControl : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        grabMouse();
        throw std::runtime_error("Drag failed");
    }
};

} // namespace

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void errorInAHandlerCancelsTheMouseCapture();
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

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Test"));
    TApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tapplication_test.moc"
