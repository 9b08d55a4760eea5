// SPDX-License-Identifier: MIT
// An error raised by a handler of the fields' events (here: receivers of their signals that
// fail) ends the handling of that event and reaches the application's box for uncaught errors,
// without unwinding through Qt; the window goes on working afterwards.

#include "modalbox.h"
#include "window_fixture.h"

#include <QMenu>
#include <QMessageBox>
#include <QWheelEvent>

#include <stdexcept>

using windowtest::focusName;
using windowtest::press;
using windowtest::type;

namespace {

enum class Entry { Key, Wheel, SpinButton, MenuCommand };

} // namespace

Q_DECLARE_METATYPE(Entry)

class UncaughtErrorsTest : public QObject, windowtest::WindowFixture {
    Q_OBJECT

private slots:
    void init() { showForm(); }
    void cleanup() { closeForm(); }
    void errorFromAFieldReachesTheBox_data();
    void errorFromAFieldReachesTheBox();
};

void UncaughtErrorsTest::errorFromAFieldReachesTheBox_data()
{
    QTest::addColumn<Entry>("entry");
    // clang-format off
    QTest::newRow("a key typed")              << Entry::Key;
    QTest::newRow("the wheel turned")         << Entry::Wheel;
    QTest::newRow("the spin button pressed")  << Entry::SpinButton;
    QTest::newRow("a context menu command")   << Entry::MenuCommand;
    // clang-format on
}

void UncaughtErrorsTest::errorFromAFieldReachesTheBox()
{
    QFETCH(Entry, entry);
    TIntSpinEdit *field = form_->Spin1;
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    const auto fail = [] { throw std::runtime_error("The handler failed"); };
    const QMetaObject::Connection failing =
        entry == Entry::SpinButton
            ? connect(field, &TIntSpinEdit::OnSpinBtnUpClick, form_.get(), fail)
            : connect(field, &TIntSpinEdit::OnChange, form_.get(), fail);

    QStringList boxes;
    modalbox::forEachShownWhile(
        [&] {
            switch (entry) {
            case Entry::Key:
                type(QStringLiteral("5"));
                break;
            case Entry::Wheel: {
                const QPointF at(field->width() / 3.0, field->height() / 2.0);
                QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(field, &wheel);
                break;
            }
            case Entry::SpinButton: {
                const QRect button = field->spinButtonRect();
                QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier,
                                  button.topLeft() + QPoint(2, 2));
                QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier,
                                    button.topLeft() + QPoint(2, 2));
                break;
            }
            case Entry::MenuCommand: {
                // Delete, on the whole text the field selected when it got the focus.
                const std::unique_ptr<QMenu> menu(field->createContextMenu());
                for (QAction *action : menu->actions())
                    if (action->text() == QLatin1String("&Delete"))
                        action->trigger();
                break;
            }
            }
        },
        [&](QMessageBox *box) {
            boxes << box->windowTitle() + QLatin1String(": ") + box->text();
            box->accept();
        });
    disconnect(failing);

    QCOMPARE(boxes, QStringList{QStringLiteral("Kelvarin: The handler failed.")});
    // The window goes on working, the focus where it was: the field still takes keys. (The
    // offscreen platform gives the activation back to no window by itself.)
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(focusName(), QStringLiteral("Spin1"));
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("42"));
    QCOMPARE(field->text(), QStringLiteral("42"));
}

int main(int argc, char *argv[])
{
    return windowtest::run<UncaughtErrorsTest>(argc, argv);
}

#include "uncaught_errors_test.moc"
