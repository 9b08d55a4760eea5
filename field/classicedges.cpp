// SPDX-License-Identifier: MIT
#include "field/classicedges.h"

#include <QPainter>

namespace classic {

namespace {

// The palette roles of the outer ring's top-left and bottom-right sides, then those of the inner
// ring.
struct Shades {
    QPalette::ColorRole outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

// PressedButton, like any value outside the enumeration, reaches the return after the switch.
constexpr Shades shadesOf(Edge edge)
{
    switch (edge) {
    case Edge::SunkenPanel:
        return {QPalette::Dark, QPalette::Light, QPalette::Shadow, QPalette::Midlight};
    case Edge::RaisedButton:
        return {QPalette::Light, QPalette::Shadow, QPalette::Button, QPalette::Dark};
    case Edge::PressedButton:
        break;
    }
    return {QPalette::Shadow, QPalette::Light, QPalette::Dark, QPalette::Button};
}

} // namespace

void drawRing(QPainter &painter, const QRect &box, const QColor &topLeft, const QColor &bottomRight)
{
    if (box.width() < 2 || box.height() < 2)
        return;
    painter.fillRect(box.left(), box.top(), box.width() - 1, 1, topLeft);
    painter.fillRect(box.left(), box.top() + 1, 1, box.height() - 2, topLeft);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, bottomRight);
    painter.fillRect(box.right(), box.top(), 1, box.height() - 1, bottomRight);
}

void drawEdge(QPainter &painter, const QRect &box, const QPalette &palette, Edge edge,
              const QBrush *fill)
{
    const Shades shades = shadesOf(edge);
    drawRing(painter, box, palette.color(shades.outerTopLeft),
             palette.color(shades.outerBottomRight));
    if (box.width() <= 4 || box.height() <= 4)
        return;
    const QRect inner = box.adjusted(1, 1, -1, -1);
    drawRing(painter, inner, palette.color(shades.innerTopLeft),
             palette.color(shades.innerBottomRight));
    // The fill lies inside both rings: a 10 by 8 box gets a 6 by 4 fill.
    if (fill)
        painter.fillRect(inner.adjusted(1, 1, -1, -1), *fill);
}

} // namespace classic
