// SPDX-License-Identifier: MIT
#include "field/spinbutton.h"

namespace field {

SpinPart spinPartAt(const QRect &button, const QPoint &point, SpinSplit split)
{
    if (!button.contains(point))
        return SpinPart::None;
    // Work with the pixel's centre, relative to the button's top-left corner.
    const double x = point.x() - button.left() + 0.5;
    const double y = point.y() - button.top() + 0.5;
    if (split == SpinSplit::Halves)
        return y * 2 <= button.height() ? SpinPart::Up : SpinPart::Down;
    // Above the line from (0, h) to (w, h0): x / w + y / h < 1.
    return x * button.height() + y * button.width() < double(button.width()) * button.height()
               ? SpinPart::Up
               : SpinPart::Down;
}

} // namespace field
