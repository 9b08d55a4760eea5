// SPDX-License-Identifier: MIT
// Qt Test of the spin button's parts against its drawn pixels, device pixel by device pixel: a
// press on every pixel of the button and around it steps up, down or not at all as the button
// is drawn there. Run at the screen's scale and again at QT_SCALE_FACTOR=2.

#include "classicedges.h"
#include "field/tintspinedit.h"
#include "tintspinedit_fixture.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using field::SpinPart;

class SpinButtonPixelsTest : public QObject, private fieldtest::FieldFixture {
    Q_OBJECT

private slots:
    void init() { showHost(); }
    void cleanup() { closeHost(); }

    void partsFollowTheDrawnButton_data();
    void partsFollowTheDrawnButton();

private:
    // The part that a left press at `position` (as a mouse event reports a pixel) steps.
    SpinPart pressAt(const QPointF &position);
    QImage image() const { return field_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The field drawn while the part under `position` is held down.
    QImage pressedImage(const QPointF &position);
    void send(QEvent::Type type, const QPointF &position, Qt::MouseButtons buttons);
};

void SpinButtonPixelsTest::send(QEvent::Type type, const QPointF &position,
                                Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, field_->mapToGlobal(position), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(field_, &event);
}

SpinPart SpinButtonPixelsTest::pressAt(const QPointF &position)
{
    SpinPart stepped = SpinPart::None;
    const QMetaObject::Connection up =
        connect(field_, &TIntSpinEdit::OnSpinBtnUpClick, this, [&] { stepped = SpinPart::Up; });
    const QMetaObject::Connection down =
        connect(field_, &TIntSpinEdit::OnSpinBtnDownClick, this, [&] { stepped = SpinPart::Down; });
    send(QEvent::MouseButtonPress, position, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, position, Qt::NoButton);
    disconnect(up);
    disconnect(down);
    return stepped;
}

QImage SpinButtonPixelsTest::pressedImage(const QPointF &position)
{
    send(QEvent::MouseButtonPress, position, Qt::LeftButton);
    const QImage pressed = image();
    send(QEvent::MouseButtonRelease, position, Qt::NoButton);
    return pressed;
}

void SpinButtonPixelsTest::partsFollowTheDrawnButton_data()
{
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<int>("height"); // the button's side is 4 pixels less

    // clang-format off
    QTest::newRow("diagonal, odd side") << true << 21;
    QTest::newRow("diagonal, even side") << true << 24;
    QTest::newRow("halves, odd side") << false << 21;
    QTest::newRow("halves, even side") << false << 24;
    // clang-format on
}

// Every device pixel that changes when one part is held down belongs to that part; on the
// diagonal, the dark line belongs to the upper part and the light line to the lower one; no
// pixel outside the button steps, every pixel inside does.
void SpinButtonPixelsTest::partsFollowTheDrawnButton()
{
    QFETCH(bool, diagonal);
    QFETCH(int, height);
    QPalette palette = classicedges::distinctShades(field_->palette());
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    palette.setColor(QPalette::Mid, QColor(64, 160, 64));
    field_->setPalette(palette);
    field_->SetSpinBtnDiag(diagonal);
    field_->resize(100, height);
    const qreal ratio = field_->devicePixelRatioF();
    if (ratio != std::floor(ratio))
        QSKIP("a fractional device pixel ratio");
    const int r = int(ratio);

    const QRect button = field_->spinButtonRect();
    const QRect device(button.topLeft() * r, button.size() * r);
    const QRectF inner = QRectF(device).adjusted(2 * r, 2 * r, -2 * r, -2 * r);
    const QPointF upCentre = diagonal ? QPointF(0.25, 0.25) : QPointF(0.5, 0.25);
    const QPointF downCentre = diagonal ? QPointF(0.75, 0.75) : QPointF(0.5, 0.75);
    auto inButton = [&](QPointF where) {
        return QPointF(button.left() + where.x() * button.width(),
                       button.top() + where.y() * button.height());
    };
    const QImage plain = image();
    const QImage upPressed = pressedImage(inButton(upCentre));
    const QImage downPressed = pressedImage(inButton(downCentre));
    QCOMPARE(plain.size(), field_->size() * r);

    const QRgb dark = palette.color(QPalette::Dark).rgb();
    const QRgb light = palette.color(QPalette::Light).rgb();
    QStringList wrong;
    for (int y = device.top() - 3 * r; y <= device.bottom() + 3 * r; ++y) {
        for (int x = device.left() - 3 * r; x <= device.right() + 3 * r; ++x) {
            if (!plain.rect().contains(x, y))
                continue;
            const bool upChanged = upPressed.pixel(x, y) != plain.pixel(x, y);
            const bool downChanged = downPressed.pixel(x, y) != plain.pixel(x, y);
            const bool onInside = inner.contains(QPointF(x + 0.5, y + 0.5));
            std::optional<SpinPart> expected;
            if (!device.contains(x, y))
                expected = SpinPart::None;
            else if (upChanged && !downChanged)
                expected = SpinPart::Up;
            else if (downChanged && !upChanged)
                expected = SpinPart::Down;
            else if (diagonal && onInside && plain.pixel(x, y) == dark)
                expected = SpinPart::Up;
            else if (diagonal && onInside && plain.pixel(x, y) == light)
                expected = SpinPart::Down;
            const SpinPart hit = pressAt(QPointF(x, y) / r);
            const bool right = expected ? hit == *expected : hit != SpinPart::None;
            if (!right)
                wrong << QStringLiteral("(%1, %2): %3")
                             .arg(x - device.left())
                             .arg(y - device.top())
                             .arg(int(hit));
        }
    }
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("device pixels from the button's corner, the part hit "
                                       "(0 none, 1 up, 2 down): ") +
                        wrong.mid(0, 12).join(QStringLiteral(", "))));
}

QTEST_MAIN(SpinButtonPixelsTest)
#include "spinbutton_pixels_test.moc"
