// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

namespace platform {

// a * b / c rounded to the nearest whole number, halves away from zero (0 when c is 0), worked
// out exactly for every argument; a result beyond the int range gives the nearest bound.
int mulDiv(int a, int b, int c);

// A form is laid out for a window font whose text is `designed` pixels high; on a screen where
// that font measures `measured` pixels, every edge is scaled by measured / designed.
struct FormScale {
    int measured = 13;
    int designed = 13;

    bool isIdentity() const { return measured == designed; }
    // value * measured / designed, rounded to the nearest whole number, halves away from zero
    int apply(int value) const;
    // Scales the left/top and right/bottom edges; width and height are their differences.
    QRect apply(const QRect &rect) const;
    QSize apply(const QSize &size) const;
};

} // namespace platform
