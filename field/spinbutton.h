// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QRect>

namespace field {

// The two parts of a field's spin button.
enum class SpinPart { None, Up, Down };

// How the square spin button is split into its two parts.
enum class SpinSplit {
    Diagonal, // along the diagonal from the lower-left to the upper-right corner: up is the
              // upper-left triangle with the dark dividing line on the diagonal, down the
              // lower-right one with the light line below it
    Halves    // up is the upper half (with the middle row of an odd height), down the lower half
};

// The rows of the upper half of a button split into halves.
inline int upperHalfHeight(const QRect &button)
{
    return (button.height() + 1) / 2;
}

// The part of the spin button `button` under the pixel whose centre is `centre` (None outside
// the button). Pixels are device pixels: at a device pixel ratio r, a pixel's centre lies 0.5 / r
// right of and below the position reported for it.
SpinPart spinPartAt(const QRect &button, const QPointF &centre, SpinSplit split);

} // namespace field
