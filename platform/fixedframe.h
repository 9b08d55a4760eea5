// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QStringView>

namespace platform {

// How a window of fixed client size (BorderStyle bsSingle) asks the window manager to hold it:
// its frame never resizes it, and it is maximised only where the window manager's maximise box
// can really do so.
//
// Most window managers hide the maximise box of a window whose size hints fix its size, and
// offer no maximise action for it. openbox draws the box anyway, dead (it keeps a button in its
// place while one between it and the title is shown: the minimise box, which it never hides).
// There the window asks for a size the window manager may change, in steps too large for any
// drag or key to take one: the frame still cannot resize the window, while maximising (which
// ignores the steps) fills the work area.
struct FixedFrame {
    QSize minimum;
    QSize maximum;
    // With an increment, the sizes the window manager may give outside the maximised state are
    // base + n × increment; 0 × 0: no increments.
    QSize base;
    QSize increment;
    bool maximiseBox = false;
};

// The step between the sizes a maximisable fixed window lets its frame give it, in Qt's pixels.
// Qt keeps the step in a short and the window's size on X11 within 32,767 screen pixels; a step
// of 16,384 with the maximum one step less above the base leaves no second size at any scale.
inline constexpr int kUnreachableStep = 16384;

// The frame of a window whose client size is `client`, under a window manager that keeps a
// maximise box on every window (`maximiseBoxAlways`) or not.
FixedFrame fixedFrame(QSize client, bool maximiseBoxAlways);

// Whether the X11 window manager of this name (as it names itself: _NET_WM_NAME of the window
// named by the root's _NET_SUPPORTING_WM_CHECK) draws a maximise box on every framed window.
bool drawsMaximiseBoxAlways(QStringView windowManagerName);

} // namespace platform
