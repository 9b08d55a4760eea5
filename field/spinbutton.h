// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

namespace field {

// The two parts of a field's spin button.
enum class SpinPart { None, Up, Down };

// How the square spin button is split into its two parts.
enum class SpinSplit {
    Diagonal, // along the diagonal from the lower-left to the upper-right corner: up is the
              // upper-left triangle, down the lower-right one
    Halves    // up is the upper half, down the lower half
};

// The part of the spin button `button` under the pixel `point` (None outside it).
SpinPart spinPartAt(const QRect &button, const QPoint &point, SpinSplit split);

} // namespace field
