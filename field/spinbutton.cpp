// SPDX-License-Identifier: MIT
#include "field/spinbutton.h"

namespace field {

SpinPart spinPartAt(const QRect &button, const QPointF &centre, SpinSplit split)
{
    // Relative to the button's top-left corner.
    const double x = centre.x() - button.left();
    const double y = centre.y() - button.top();
    if (button.isEmpty() || x < 0 || y < 0 || x >= button.width() || y >= button.height())
        return SpinPart::None;
    if (split == SpinSplit::Halves)
        return y < upperHalfHeight(button) ? SpinPart::Up : SpinPart::Down;
    // On or above the line from (0, h) to (w, 0): x / w + y / h <= 1. The pixels on it are the
    // dark dividing line, the upper part's lower edge.
    return x * button.height() + y * button.width() <= double(button.width()) * button.height()
               ? SpinPart::Up
               : SpinPart::Down;
}

} // namespace field
