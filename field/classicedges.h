// SPDX-License-Identifier: MIT
#pragma once

// The classic two-pixel edges of boxes and buttons, drawn pixel for pixel as Qt's qDrawWinPanel
// and qDrawWinButton draw them, but in solid rectangles instead of polylines (several times
// cheaper). Used by the number field and by the standard controls beside it, so both look alike.

#include <QPalette>

class QBrush;
class QColor;
class QPainter;
class QRect;

namespace classic {

enum class Edge {
    SunkenPanel,   // a text box: dark and shadow above and left, light and midlight below and right
    RaisedButton,  // light and button above and left, shadow and dark below and right
    PressedButton, // the raised button's shades turned over
};

// One ring of one-pixel lines just inside `box`: `topLeft` along its top and left, `bottomRight`
// along its bottom and right (the bottom-left and top-right corner pixels are `bottomRight`'s).
// A box less than 2 pixels across gets nothing.
void drawRing(QPainter &painter, const QRect &box, const QColor &topLeft,
              const QColor &bottomRight);

// The two rings of `edge` just inside `box`, in `palette`'s current colour group, and the inside
// filled with `fill` if one is given. A box of 4 pixels or less across gets the outer ring only.
void drawEdge(QPainter &painter, const QRect &box, const QPalette &palette, Edge edge,
              const QBrush *fill = nullptr);

} // namespace classic
