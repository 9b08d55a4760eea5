#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program on scaled screens as the desktops set them, under their own window managers.

usage: check_scaling.py KELVARIN_BINARY ROW
       check_scaling.py KELVARIN_BINARY PYTHON_WITH_PYATSPI kde-wayland-150

Each row: the client area in screen pixels and the frame's top-left corner (never scaled),
100, 100, 100 giving "83,333.33 BF" through real keys and clicks, and closing with exit code 0.

Rows:
  kde-x11-150          KDE Plasma on X11 at 150 %: Xft.dpi 144 and QT_SCREEN_SCALE_FACTORS
                       screen=1.5, under kwin_x11: the form's rule once, 500 x 289
  gnome-x11-200        GNOME on X11 at 200 %: Xft.dpi 192 and GDK_SCALE=2, under mutter: Qt
                       doubles the designed window, 650 x 376
  qt-scale-factor-1.5  QT_SCALE_FACTOR=1.5 set by hand on a 96 dpi screen, under openbox: the
                       form's rule, 500 x 289
  kde-wayland-150      KDE Plasma on Wayland at 150 % (kwin_wayland --scale 1.5): the output's
                       scale reaches Qt 6.4 as 2, the window keeps its designed 325 x 188 and
                       is drawn at twice that; KWin shrinks the picture to 150 % (488 x 282).
                       The calculation goes over AT-SPI (no keyboard can be given to KWin here).
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_desktops import EXPECTED, x11_frame
from desktop_sessions import CompositorSession, WaylandProgram, read_window, skipped, x11_desktop
from kelvarin_e2e import CLIENT_SIZE, FRAME_POSITION, SKIP, Kelvarin, check_equal, log, main

# window manager, Xft.dpi, the program's environment, client area in screen pixels
ROWS = {
    "kde-x11-150": ("kwin-x11", 144, {"QT_SCREEN_SCALE_FACTORS": "screen=1.5;"}, (500, 289)),
    "gnome-x11-200": ("mutter-x11", 192, {"GDK_SCALE": "2"}, (650, 376)),
    "qt-scale-factor-1.5": ("openbox", 96, {"QT_SCALE_FACTOR": "1.5"}, (500, 289)),
}


def row_kde_wayland(binary, python):
    with CompositorSession("kwin", python, scale=1.5) as session:
        app = WaylandProgram(session, binary, session.program_env())
        check_equal(app.requests("set_buffer_scale")[-1:], ["2"], "the surface's buffer scale")
        check_equal(app.requests("set_window_geometry")[-1:], ["0, 0, {}, {}".format(*CLIENT_SIZE)],
                    "the window's size in the compositor's logical pixels")
        shown = read_window(session, python, "--set", "100,100,100", "--press")
        check_equal({k: shown[k] for k in ("size", *EXPECTED)},
                    dict(EXPECTED, size=list(CLIENT_SIZE)), "the window after 100, 100, 100")
        code = app.close_and_wait(lambda: session.kwin_shortcut("Window Close"))
        check_equal(code, 0, "exit code after closing the window")


def run():
    if len(sys.argv) == 4 and sys.argv[3] == "kde-wayland-150":
        if skipped("kwin-wayland"):
            return SKIP
        row_kde_wayland(os.path.abspath(sys.argv[1]), sys.argv[2])
        log("kde-wayland-150: passed")
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in ROWS:
        print(__doc__, file=sys.stderr)
        return 2
    binary, row = os.path.abspath(sys.argv[1]), sys.argv[2]
    window_manager, dpi, env, client = ROWS[row]
    if skipped(window_manager):
        return SKIP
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
