// SPDX-License-Identifier: MIT
// The spin button: a left-button press steps once at once, then again and again while the
// button is held and the pointer stays on the pressed part.

#include "field/tintspinedit.h"

void TIntSpinEdit::pressSpinButton(field::SpinPart part)
{
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason); // selects the whole text, as Tab does
    pressedPart_ = part;
    pointerOnPressedPart_ = true;
    stepPart(part);
    repeatTimer_.start(interval_ + 200); // the first repetition waits a little longer
    update(spinButtonRect());
}

void TIntSpinEdit::moveOverSpinButton(const QPointF &position)
{
    // Off the pressed part the repetition pauses; back on it, it goes on.
    const bool on = spinPartAt(position) == pressedPart_;
    if (on != pointerOnPressedPart_) {
        pointerOnPressedPart_ = on;
        update(spinButtonRect());
    }
}

void TIntSpinEdit::stepPart(field::SpinPart part)
{
    if (part == field::SpinPart::Up) {
        stepBy(lineSize_);
        emit OnSpinBtnUpClick();
    } else if (part == field::SpinPart::Down) {
        stepBy(-lineSize_);
        emit OnSpinBtnDownClick();
    }
}

void TIntSpinEdit::repeatStep()
{
    repeatTimer_.setInterval(interval_);
    if (pointerOnPressedPart_)
        stepPart(pressedPart_);
}

void TIntSpinEdit::endSpinPress()
{
    repeatTimer_.stop();
    if (pressedPart_ != field::SpinPart::None) {
        pressedPart_ = field::SpinPart::None;
        update(spinButtonRect());
    }
}

field::SpinPart TIntSpinEdit::spinPartAt(const QPointF &position) const
{
    // A mouse event reports a device pixel by its top-left corner.
    const qreal half = 0.5 / devicePixelRatioF();
    return field::spinPartAt(spinButtonRect(), position + QPointF(half, half), split_);
}
