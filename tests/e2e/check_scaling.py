#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program on scaled screens as the desktops set them, under their own window managers.

usage: check_scaling.py KELVARIN_BINARY ROW

Each row: the client area in screen pixels and the frame's top-left corner (never scaled),
100, 100, 100 giving "83,333.33 BF" through real keys and clicks, and closing with exit code 0.

Rows:
  kde-x11-150          KDE Plasma on X11 at 150 %: Xft.dpi 144 and QT_SCREEN_SCALE_FACTORS
                       screen=1.5, under kwin_x11: the form's rule once, 500 x 289
  gnome-x11-200        GNOME on X11 at 200 %: Xft.dpi 192 and GDK_SCALE=2, under mutter: Qt
                       doubles the designed window, 650 x 376
  qt-scale-factor-1.5  QT_SCALE_FACTOR=1.5 set by hand on a 96 dpi screen, under openbox: the
                       form's rule, 500 x 289
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_desktops import x11_frame
from desktop_sessions import x11_desktop
from kelvarin_e2e import FRAME_POSITION, Kelvarin, check_equal, log, main

# window manager, Xft.dpi, the program's environment, client area in screen pixels
ROWS = {
    "kde-x11-150": ("kwin-x11", 144, {"QT_SCREEN_SCALE_FACTORS": "screen=1.5;"}, (500, 289)),
    "gnome-x11-200": ("mutter-x11", 192, {"GDK_SCALE": "2"}, (650, 376)),
    "qt-scale-factor-1.5": ("openbox", 96, {"QT_SCALE_FACTOR": "1.5"}, (500, 289)),
}


def run():
    if len(sys.argv) != 3 or sys.argv[2] not in ROWS:
        print(__doc__, file=sys.stderr)
        return 2
    binary, row = os.path.abspath(sys.argv[1]), sys.argv[2]
    window_manager, dpi, env, client = ROWS[row]
    with x11_desktop(window_manager, resources=f"Xft.dpi:\t{dpi}\n") as desktop:
        app = Kelvarin(desktop, binary, env=env)
        size, frame, _ = x11_frame(desktop, app.window)
        log(f"{row}: client {size}, frame at {frame}")
        check_equal(size, client, "client area in screen pixels")
        check_equal(frame, FRAME_POSITION, "frame top-left corner")
        app.activate()
        app.enter(100, 100, 100)
        app.key("Tab", "Return", "Tab")  # to the button, press it, on to the result box
        check_equal(app.copy_selection(), "83,333.33 BF", "result for 100 x 100 x 100")
        desktop.output(["wmctrl", "-i", "-c", str(app.window)])
        check_equal(app.process.wait(timeout=20), 0, "exit code after closing the window")
    log(f"{row}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
