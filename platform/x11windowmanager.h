// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace platform {

// The name the X11 window manager gives itself (EWMH: _NET_WM_NAME of the window that the root
// window's _NET_SUPPORTING_WM_CHECK names, when that window names itself too), read from the
// X server at each call. Empty when the program does not run on X11, no window manager runs, or
// it gives no name.
QString x11WindowManagerName();

} // namespace platform
