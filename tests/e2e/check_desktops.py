#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program under the window managers and compositors of the desktops people run.

usage: check_desktops.py KELVARIN_BINARY PYTHON_WITH_PYATSPI ROW

Each row: the program starts; its client area is 325 x 188 (and on X11 its frame's top-left
corner is at screen pixel 519, 129); 100, 100, 100 entered and the button pressed show
"83,333.33 BF"; an attempt to maximise it leaves it running with its fields and result as they
were; closing it ends it with exit code 0.

Rows:
  openbox         openbox on Xvfb
  mutter-x11      GNOME's window manager on Xvfb (mutter --x11)
  kwin-x11        KDE's window manager on Xvfb, with KDE's own frame (Breeze)
  On X11 keys and clicks come from the X server (xdotool). mutter and KWin: the window asks for
  no maximise box, and each offers no maximise action (_NET_WM_ALLOWED_ACTIONS); the attempts,
  the maximise request a taskbar sends (_NET_WM_STATE, wmctrl) and a double click on the title
  bar, leave it as it is. openbox, which draws a maximise box on every window: the box, a double
  click on the title and a taskbar's request maximise it and restore it (the middle button on
  the box its height only), while dragging the frame's edge, corner or handle leaves it at its
  size.
  openbox-replacing-mutter
                  the program started under mutter --x11, then `openbox --replace` (openbox's
                  maximise box, double click, drags, as above), then mutter again: the frame
                  follows each window manager as it claims the screen
  weston          weston nested in Xvfb, Qt drawing the title bar: keys through weston's
                  keyboard, results over AT-SPI; the title bar's maximise button is clicked and
                  the window fills the size weston gives it, then its restore button, a double
                  click on the title, and its close box
  mutter-wayland  mutter --headless: keys through mutter's remote-desktop keyboard, results over
                  AT-SPI; mutter's maximise shortcuts (Super+Up, Alt+F10), then Alt+F4. No
                  pointer position is known on a headless mutter, so the title bar's maximise
                  button is not clicked here (mutter answers the request it sends with a
                  maximised configure, as weston does: see the weston row)
  kwin-wayland    kwin_wayland --virtual, drawing the frame itself: no keyboard can be given to it
                  from outside, so the fields are filled and the button pressed over AT-SPI; KWin's
                  own "Window Maximize" and "Window Close" shortcuts
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_sessions import (X11_WINDOW_MANAGERS, CompositorSession, WaylandProgram,
                              read_window, skipped, x11_desktop)
from kelvarin_e2e import (CALCULATE_BUTTON, CLIENT_SIZE, FRAME_POSITION, LENGTH_FIELD, RESULT_BOX,
                          SKIP, THICKNESS_FIELD, WIDTH_FIELD, Failure, Kelvarin, check,
                          check_equal, log, main, poll)
from wayland_session import WaylandKelvarin, WaylandSession

EXPECTED = {"fields": ["100", "100", "100"], "result": "83,333.33 BF"}
# Qt's own title bar on Wayland (its "bradient" decoration): the frame's margins around the
# client area, and the centres of its buttons from the frame's top-right corner.
QT_FRAME_MARGINS = (3, 30, 3, 3)  # left, top, right, bottom
QT_BUTTONS_FROM_RIGHT = {"close": 17, "maximize": 40, "minimize": 63}
QT_BUTTON_Y = 15


# -- X11 ----------------------------------------------------------------------------------------

def x11_frame(desktop, window, settle=10.0):
    """The client area's position and size, and the frame's top-left corner by the extents the
    window manager reports (mutter's frame window also holds invisible resize borders).

    KWin may announce the frame's extents a moment before it has put the client inside its frame
    (the client still at the screen's top, the frame above it), so the answer is read again until
    the frame lies on the screen, for at most `settle` seconds; a frame that never does is
    returned as it is, for the caller's check to report."""
    deadline = time.monotonic() + settle
    while True:
        x, y, width, height = desktop.geometry(window)
        extents = desktop.frame_extents(window)
        left, top = (extents[0], extents[2]) if extents else (0, 0)
        frame = (x - left, y - top)
        if (extents and min(frame) >= 0) or time.monotonic() >= deadline:
            return (width, height), frame, (x + width // 2, y - max(top // 2, 1))
        time.sleep(0.05)


def read_x11_window(app):
    return {"fields": [app.read_text(p) for p in (THICKNESS_FIELD, WIDTH_FIELD, LENGTH_FIELD)],
            "result": app.read_text(RESULT_BOX)}


def calculate_on_x11(app):
    """100, 100, 100 typed from the first field on and the button clicked: "83,333.33 BF"."""
    app.activate()
    app.enter(100, 100, 100)
    app.click(CALCULATE_BUTTON)
    check_equal(read_x11_window(app), EXPECTED, "the window after 100, 100, 100")


def close_on_x11(desktop, app):
    """The window closed as a taskbar closes it; the program ends with 0."""
    desktop.output(["wmctrl", "-i", "-c", str(app.window)])
    check_equal(app.process.wait(timeout=20), 0, "exit code after closing the window")


def check_held(desktop, app, size, frame, after):
    """The window in its normal state at its designed size and place, its fields as they were."""
    check(app.process.poll() is None, f"the program ended with {app.process.returncode}")
    check("MAXIMIZED" not in desktop.prop(app.window, "_NET_WM_STATE"),
          f"the window is maximised after {after}")
    check_equal(x11_frame(desktop, app.window)[:2], (size, frame),
                f"client size and frame position after {after}")
    check_equal(read_x11_window(app), EXPECTED, f"the window after {after}")


def frame_edges(desktop, window):
    """The frame's left, top, right and bottom edges on the screen (right and bottom exclusive),
    by the extents the window manager reports."""
    x, y, width, height = desktop.geometry(window)
    left, right, top, bottom = desktop.frame_extents(window)
    return x - left, y - top, x + width + right, y + height + bottom


def check_maximised(desktop, app, after):
    """The window fills the work area (its frame included), every control where it was: the
    fields are read at their designed points of the client area."""
    state = poll(f"the window maximised by {after}",
                 lambda: (lambda s: "MAXIMIZED_VERT" in s and "MAXIMIZED_HORZ" in s and s)(
                     desktop.prop(app.window, "_NET_WM_STATE")))
    log(f"{after}: {state.strip()}")
    area = [int(n) for n in re.findall(r"\d+", desktop.output(
        ["xprop", "-root", "_NET_WORKAREA"]).split("=", 1)[1])][:4]
    wanted = (area[0], area[1], area[0] + area[2], area[1] + area[3])
    poll(f"the frame to fill the work area {wanted} after {after}",
         lambda: frame_edges(desktop, app.window) == wanted)
    check_equal(read_x11_window(app), EXPECTED, f"the window maximised by {after}")


def restore(desktop, app, action, after):
    action()
    poll(f"the window restored by {after}",
         lambda: "MAXIMIZED" not in desktop.prop(app.window, "_NET_WM_STATE"))


def click_frame(desktop, point, count=1, button=1):
    desktop.xdotool("mousemove", *point)
    desktop.xdotool("click", "--repeat", str(count), "--delay", "80", str(button))


def drag(desktop, start, by):
    desktop.xdotool("mousemove", *start)
    desktop.xdotool("mousedown", "1")
    for step in (1, 2, 3):
        desktop.xdotool("mousemove", start[0] + by[0] * step // 3, start[1] + by[1] * step // 3)
        time.sleep(0.05)
    desktop.xdotool("mouseup", "1")


# openbox's title bar with Debian's default theme (Clearlooks) and button layout (NLIMC): the
# maximise box's centre from the frame's top-right corner.
OPENBOX_MAXIMISE_BOX = (-27, 10)


def openbox_maximise(desktop, app, size, frame):
    """openbox draws a maximise box on every window: here it works, while the frame's edges and
    its bottom handle, dragged, leave the window as it is."""
    def maximise_box():
        _, top, right, _ = frame_edges(desktop, app.window)
        return right + OPENBOX_MAXIMISE_BOX[0], top + OPENBOX_MAXIMISE_BOX[1]

    def title():
        left, top, right, _ = frame_edges(desktop, app.window)
        return (left + right) // 2, top + OPENBOX_MAXIMISE_BOX[1]

    left, top, right, bottom = frame_edges(desktop, app.window)
    drag(desktop, (right - 1, (top + bottom) // 2), (120, 0))
    drag(desktop, (right - 2, bottom - 2), (120, 90))
    drag(desktop, ((left + right) // 2, bottom - 2), (0, 90))
    time.sleep(0.3)  # the window manager's answer, if any
    check_held(desktop, app, size, frame, "dragging the frame's edge, corner and handle")

    click_frame(desktop, maximise_box())
    check_maximised(desktop, app, "the maximise box")
    restore(desktop, app, lambda: click_frame(desktop, maximise_box()), "the maximise box")
    check_held(desktop, app, size, frame, "restoring by the maximise box")

    # The middle button maximises the height only: the window is then in its normal state at
    # a size openbox gave it, every control where it was.
    click_frame(desktop, maximise_box(), button=2)
    poll("the window maximised in height",
         lambda: desktop.prop(app.window, "_NET_WM_STATE").strip().endswith("MAXIMIZED_VERT"))
    poll("the client area as wide as designed and taller",
         lambda: (lambda g: g[2] == size[0] and g[3] > size[1])(desktop.geometry(app.window)))
    check_equal(read_x11_window(app), EXPECTED, "the window maximised in height")
    restore(desktop, app, lambda: click_frame(desktop, maximise_box(), button=2),
            "the middle button on the maximise box")
    check_held(desktop, app, size, frame, "restoring the height")

    click_frame(desktop, title(), count=2)
    check_maximised(desktop, app, "a double click on the title")
    restore(desktop, app, lambda: click_frame(desktop, title(), count=2), "a double click")
    check_held(desktop, app, size, frame, "restoring by a double click on the title")

    request = ["wmctrl", "-i", "-r", str(app.window), "-b"]
    desktop.output(request + ["add,maximized_vert,maximized_horz"])
    check_maximised(desktop, app, "a taskbar's request (_NET_WM_STATE)")
    restore(desktop, app,
            lambda: desktop.output(request + ["remove,maximized_vert,maximized_horz"]),
            "a taskbar's request")
    check_held(desktop, app, size, frame, "restoring by a taskbar's request")


def row_x11(name, binary):
    # Only openbox draws a maximise box on a window that asks for none; there the window asks
    # for one, and gets maximised. The others show none and offer no maximise action.
    maximisable = name == "openbox"
    with x11_desktop(name) as desktop:
        app = Kelvarin(desktop, binary)
        size, frame, title = x11_frame(desktop, app.window)
        log(f"{name}: client {size}, frame at {frame}")
        check_equal(size, CLIENT_SIZE, "client area size")
        check_equal(frame, FRAME_POSITION, "frame top-left corner (by _NET_FRAME_EXTENTS)")
        allowed = desktop.prop(app.window, "_NET_WM_ALLOWED_ACTIONS")
        log(allowed.strip())
        check("_NET_WM_ACTION_CLOSE" in allowed, "the window manager offers no close action")
        if maximisable:
            check("MAXIMIZE_HORZ" in allowed and "MAXIMIZE_VERT" in allowed,
                  "openbox offers no maximise action for the box it draws")
        else:
            check("MAXIMIZE" not in allowed, "a maximise action is offered to a fixed window")
        motif = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", desktop.prop(app.window,
                                                                              "_MOTIF_WM_HINTS"))]
        check(len(motif) == 5 and bool(motif[1] & 0x10) == bool(motif[2] & 0x40) == maximisable,
              f"the window's maximise function and box (_MOTIF_WM_HINTS {motif}): "
              f"expected {'both' if maximisable else 'neither'}")

        calculate_on_x11(app)

        if maximisable:
            openbox_maximise(desktop, app, size, frame)
        else:
            desktop.output(["wmctrl", "-i", "-r", str(app.window), "-b",
                            "add,maximized_vert,maximized_horz"])
            click_frame(desktop, title, count=2)
            time.sleep(0.5)  # the window manager's answer, if any
            check_held(desktop, app, size, frame, "the maximise attempts")

        close_on_x11(desktop, app)


def row_replaced(binary):
    """The program started under mutter, then openbox replacing mutter (`openbox --replace`), then
    mutter taking over again: the frame follows each window manager as it claims the screen."""
    with x11_desktop("mutter-x11") as desktop:
        app = Kelvarin(desktop, binary)
        check("MAXIMIZE" not in desktop.prop(app.window, "_NET_WM_ALLOWED_ACTIONS"),
              "mutter offers a maximise action to a fixed window")
        calculate_on_x11(app)

        desktop.spawn(["openbox", "--replace"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)
        poll("openbox to offer the maximise action for its box",
             lambda: "MAXIMIZE_HORZ" in desktop.prop(app.window, "_NET_WM_ALLOWED_ACTIONS"))
        size, frame, _ = x11_frame(desktop, app.window)
        log(f"under openbox: client {size}, frame at {frame}")
        check_equal(size, CLIENT_SIZE, "client area size under openbox")
        openbox_maximise(desktop, app, size, frame)

        desktop.spawn(["mutter", "--x11", "--replace", "--sm-disable"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("the fixed frame again under mutter", lambda: re.search(
            r"maximum size: 325 by 188", desktop.prop(app.window, "WM_NORMAL_HINTS")))
        poll("mutter to offer no maximise action", lambda: (lambda allowed: (
            "_NET_WM_ACTION_CLOSE" in allowed and "MAXIMIZE" not in allowed))(
                desktop.prop(app.window, "_NET_WM_ALLOWED_ACTIONS")))
        # The keyboard focus given straight, not asked of mutter: openbox, leaving, deletes the
        # root window's list of supported hints after mutter has set it, and xdotool then
        # refuses to ask for an activation.
        def focused():
            desktop.output(["xdotool", "windowfocus", str(app.window)], check_status=False)
            return desktop.output(["xdotool", "getwindowfocus"],
                                  check_status=False).strip() == str(app.window)

        poll("the keyboard focus on the window", focused)

        def settled():  # mutter has framed the window and stopped moving it
            before = desktop.geometry(app.window)
            time.sleep(0.3)
            return desktop.frame_extents(app.window) and desktop.geometry(app.window) == before

        poll("mutter to have framed the window", settled)
        check_equal(read_x11_window(app), EXPECTED, "the window after the window managers changed")

        close_on_x11(desktop, app)


# -- weston -------------------------------------------------------------------------------------

def locate_surface(session):
    """The top-left corner and size of the program's surface (frame included) on weston's
    output, from a picture of it: the only large light area below weston's panel."""
    width, height = session.size
    raw = subprocess.run(["import", "-window", session.weston_window, "-depth", "8", "rgb:-"],
                         env=session.env, capture_output=True, timeout=20).stdout
    check(len(raw) == width * height * 3, "could not take a picture of weston's output")
    light = bytes(255 if min(raw[i:i + 3]) >= 225 else 0 for i in range(0, len(raw), 3))
    rows = [y for y in range(32, height) if light.count(255, y * width, (y + 1) * width) >= 150]
    columns = [x for x in range(width)
               if sum(light[y * width + x] for y in rows) >= 255 * (len(rows) // 2)]
    check(rows and columns, "the program's window is not on weston's output")
    return (columns[0], rows[0]), (columns[-1] + 1 - columns[0], rows[-1] + 1 - rows[0])


def click_on_weston(session, point, count=1):
    # weston's X11 backend takes pointer moves as relative ones except when the pointer enters
    # its window: come in from outside (the X screen is larger than weston's window).
    session.output(["xdotool", "mousemove", str(session.size[0] + 32), str(session.size[1] + 32)])
    time.sleep(0.2)
    session.output(["xdotool", "mousemove", "--window", session.weston_window, *map(str, point)])
    time.sleep(0.3)
    session.output(["xdotool", "click", "--repeat", str(count), "--delay", "80", "1"])


def click_title_bar(session, what):
    (left, top), (width, _) = locate_surface(session)
    x = left + width // 2 if what == "title" else left + width - QT_BUTTONS_FROM_RIGHT[what]
    click_on_weston(session, (x, top + QT_BUTTON_Y), count=2 if what == "title" else 1)


def press_title_bar(session, what, done, description):
    """Clicks a title-bar button and waits for done(); once more if nothing came of the click
    (under load weston may take a click before the pointer's move into its window)."""
    click_title_bar(session, what)
    try:
        return poll_for(done, description, timeout=4)
    except Failure:
        log(f"nothing came of the click on {what}: clicking again")
    click_title_bar(session, what)
    return poll_for(done, description)


def geometry_requests(session):
    return session.requests("xdg_surface", "set_window_geometry")


def row_weston(binary, python):
    with WaylandSession("x11", size=(1024, 768)) as session:
        app = WaylandKelvarin(session, binary)
        shown = read_window(session, python)
        check_equal(shown["size"], list(CLIENT_SIZE), "client area size")
        session.output(["xdotool", "type", "--delay", "30", "100\t100\t100\t"])
        session.output(["xdotool", "key", "--delay", "30", "space"])
        poll_window(session, python, EXPECTED, "the window after 100, 100, 100")
        normal = geometry_requests(session)[-1]

        maximised = press_title_bar(session, "maximize", lambda: maximised_configure(session),
                                    "a maximised configure")
        poll_for(lambda: running(app) and
                 geometry_requests(session)[-1] == "0, 0, {}, {}".format(*maximised),
                 f"the window to take the maximised size {maximised}")
        shown = read_window(session, python)
        log(f"maximised: weston configured {maximised}, client area {shown['size']}")
        margins = QT_FRAME_MARGINS
        check_equal(shown["size"], [maximised[0] - margins[0] - margins[2],
                                    maximised[1] - margins[1] - margins[3]],
                    "client area size when maximised")
        check_equal({k: shown[k] for k in EXPECTED}, EXPECTED, "the window maximised")

        press_title_bar(session, "maximize",  # now the restore button
                        lambda: geometry_requests(session)[-1] == normal, "the normal size again")
        click_title_bar(session, "title")
        time.sleep(0.5)
        running(app)
        shown = read_window(session, python)
        check_equal({k: shown[k] for k in ("size", *EXPECTED)},
                    dict(EXPECTED, size=list(CLIENT_SIZE)),
                    "the window restored, after a double click on its title")

        press_title_bar(session, "close", lambda: app.process.poll() is not None,
                        "the program to end")
        check_equal(app.process.wait(timeout=20), 0, "exit code after the close box")


def running(app):
    code = app.process.poll()
    if code is not None:
        with open(app.stderr_path, errors="replace") as f:
            raise Failure(f"the program ended with {code}: {f.read().strip()[-500:]}")
    return True


def maximised_configure(session):
    log_text = session.read_log("weston.log")
    sizes = re.findall(r"ev xdg_toplevel@\d+\.configure\((\d+), (\d+),", log_text)
    big = [(int(w), int(h)) for w, h in sizes if int(w) > 2 * CLIENT_SIZE[0]]
    return big[-1] if big else None


# -- mutter and KWin on Wayland -----------------------------------------------------------------

def row_compositor(compositor, binary, python):
    with CompositorSession(compositor, python) as session:
        app = WaylandProgram(session, binary, session.program_env())
        shown = read_window(session, python)
        check_equal(shown["size"], list(CLIENT_SIZE), "client area size")
        if compositor == "mutter":
            # The first keys after the keyboard appears can be lost while the client takes its
            # keymap: the first digit is sent again while the field still shows its "0".
            for attempt in range(5):
                session.keys("1")
                try:
                    poll_for(lambda: read_window(session, python)["fields"][0] != "0",
                             "the first key to arrive", timeout=2)
                    break
                except Failure:
                    log(f"the first key was lost (attempt {attempt + 1})")
            # Under load, keys sent right after a move of the focus were seen lost here (each
            # move has Qt ask mutter to activate the window again): each step waits for the
            # focus to arrive first.
            for control in range(3):
                session.keys(*("0", "0", "Tab") if control == 0 else ("1", "0", "0", "Tab"))
                poll_window(session, python, {"focus": control + 1}, "the focus to move on")
            session.keys("space")
            poll_window(session, python, EXPECTED, "the window after 100, 100, 100")
            session.keys("super+Up", "alt+F10")
        else:
            shown = read_window(session, python, "--set", "100,100,100", "--press")
            check_equal({k: shown[k] for k in EXPECTED}, EXPECTED, "the window after 100, 100, 100")
            session.kwin_shortcut("Window Maximize")
        time.sleep(0.5)  # the compositor's answer, if any
        app.check_alive("the maximise shortcut")
        log(f"configures received: {app.configures()}")
        shown = read_window(session, python)
        check_equal({k: shown[k] for k in ("size", *EXPECTED)},
                    dict(EXPECTED, size=list(CLIENT_SIZE)),
                    "the window after the maximise shortcut")
        if compositor == "mutter":
            code = app.close_and_wait(lambda: session.keys("alt+F4"))
        else:
            code = app.close_and_wait(lambda: session.kwin_shortcut("Window Close"))
        check_equal(code, 0, "exit code after closing the window")


# -- common -------------------------------------------------------------------------------------

def poll_for(probe, what, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.1)


def poll_window(session, python, expected, what):
    shown = {}

    def matches():
        shown.update(read_window(session, python))
        return all(shown[k] == v for k, v in expected.items())

    try:
        poll_for(matches, what)
    except Failure:
        check_equal({k: shown.get(k) for k in expected}, expected, what)


ROWS = list(X11_WINDOW_MANAGERS) + ["openbox-replacing-mutter", "weston", "mutter-wayland",
                                    "kwin-wayland"]


def run():
    if len(sys.argv) != 4 or sys.argv[3] not in ROWS:
        print(__doc__, file=sys.stderr)
        return 2
    binary, python, row = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    if any(skipped(needed) for needed in
           (["openbox", "mutter-x11"] if row == "openbox-replacing-mutter" else [row])):
        return SKIP
    if row == "openbox-replacing-mutter":
        row_replaced(binary)
    elif row in X11_WINDOW_MANAGERS:
        row_x11(row, binary)
    elif row == "weston":
        row_weston(binary, python)
    else:
        row_compositor(row.split("-")[0], binary, python)
    log(f"{row}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
