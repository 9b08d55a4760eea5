#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real program on a throw-away X desktop, driven with real key presses and mouse clicks.

usage: check_program.py KELVARIN_BINARY BUILD_DATA_DIR ARTIFACTS_DIR SCENARIO

Scenarios:
  window       the window as mapped: title, frame position, size, class, icon; a screenshot;
               closing it through the window manager ends the program with 0
  calc-LOCALE  three worked examples typed in, computed by a click, read from the result box
               (a fraction, a group, both) in the locale the environment names; the window
               tests check every example in eight locales offscreen
  xft-dpi-120  on a 125 % desktop (Xft.dpi 120): the designed position, the client area scaled
               by the form's rule (400 x 231), fixed; a calculation; a screenshot
  scale-factor-2  with QT_SCALE_FACTOR=2: the designed screen pixel, twice the client area
  commit       150 typed, then the button clicked: the field shows 100 and so does the result
  paste        the context menu's Select All and Paste on a field that does not have the focus
  two-copies   two copies side by side, each with its own values and result
  no-display   with no display the program exits with 1 and one line on stderr
  session-end  the session ending (SIGTERM, SIGHUP) ends the program as closing it does, with 0
"""

import os
import re
import signal
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (APP_ID, CALCULATE_BUTTON, CLIENT_SIZE, EXECUTABLE, FRAME_POSITION,
                          ICON_SIZES, RESULT_BOX, THICKNESS_FIELD, WIDTH_FIELD, WINDOW_TITLE,
                          Desktop, Failure, Kelvarin, check, check_equal, localized, log, main,
                          worked_examples)

NNBSP = "\u202f"  # the group separator Qt uses for French

# The worked examples typed on the real desktop: a fraction, a group, both.
TYPED_EXAMPLES = [(2, 4, 10), (12, 12, 100), (100, 100, 100)]

# The separators each locale's run must show (decimal, group). The examples run in order in one
# window, so each one types over the previous values: that also shows the Tab key selecting the
# whole field.
LOCALE_SEPARATORS = {
    "en_US.UTF-8": (".", ","),
    "de_DE.UTF-8": (",", "."),
    "fr_FR.UTF-8": (",", NNBSP),
}


# Where a run keeps a picture of the screen when a check fails (set from the command line).
failure_shot = None


def new_desktop():
    return Desktop(failure_shot=failure_shot)


def desktop_entry_value(data_dir, key):
    with open(os.path.join(data_dir, f"{APP_ID}.desktop")) as f:
        for line in f:
            if line.startswith(key + "="):
                return line.split("=", 1)[1].strip()
    raise Failure(f"the desktop entry has no {key}")


def check_placement(desktop, window, client_size):
    """The window at the designed screen pixel, its client area client_size, fixed; its frame."""
    x, y, width, height = desktop.geometry(window)
    frame = desktop.frame_of(window)
    fx, fy, fw, fh = desktop.geometry(frame)
    left, right, top, bottom = desktop.frame_extents(window)
    log(f"client {width}x{height} at ({x},{y}); frame {fw}x{fh} at ({fx},{fy}); "
        f"extents left {left} right {right} top {top} bottom {bottom}")
    check_equal((width, height), client_size, "client area size")
    check_equal((x - left, y - top), (fx, fy), "frame position from _NET_FRAME_EXTENTS")
    check_equal((fx, fy), FRAME_POSITION, "frame top-left corner on the screen")
    check_frame_holds_size(desktop.prop(window, "WM_NORMAL_HINTS"), (width, height))
    return frame


def check_frame_holds_size(hints, size):
    """Under openbox, which draws a maximise box on every window, the window lets itself be
    maximised (its maximum above its minimum) and resized only in steps that no drag can take:
    sizes base + n x increment within the minimum and maximum, base = minimum = its size."""
    def hint(name):
        found = re.search(name + r": (\d+) by (\d+)", hints)
        return (int(found[1]), int(found[2])) if found else None

    minimum, maximum = hint("minimum size"), hint("maximum size")
    base, increment = hint("base size"), hint("resize increment")
    check(minimum == size and base == size and maximum and increment,
          f"the window's size hints do not hold it at {size}:\n{hints}")
    for low, high, step in zip(minimum, maximum, increment):
        check(low < high, f"the window is fixed, and openbox would not maximise it:\n{hints}")
        check(high - low < step, f"the frame can be dragged to a second size:\n{hints}")


def scenario_window(binary, data_dir, artifacts):
    with new_desktop() as desktop:
        app = Kelvarin(desktop, binary)
        window = app.window
        check_equal(desktop.prop(window, "_NET_WM_NAME").split("=", 1)[1].strip(),
                    f'"{WINDOW_TITLE}"', "window title (_NET_WM_NAME)")

        frame = check_placement(desktop, window, CLIENT_SIZE)

        wm_class = re.findall(r'"([^"]*)"', desktop.prop(window, "WM_CLASS"))
        check_equal(wm_class, [EXECUTABLE, EXECUTABLE], "WM_CLASS (instance, class)")
        check_equal(wm_class[1], desktop_entry_value(data_dir, "StartupWMClass"),
                    "WM_CLASS class against the desktop entry's StartupWMClass")

        sizes = desktop.icon_sizes(window, [(n, n) for n in ICON_SIZES])
        log(f"_NET_WM_ICON sizes: {sizes}")
        check_equal(sorted(sizes), [(n, n) for n in sorted(ICON_SIZES)],
                    "_NET_WM_ICON image sizes")

        os.makedirs(artifacts, exist_ok=True)
        app.activate()
        app.enter(100, 12, 99)
        app.click(CALCULATE_BUTTON)
        check_equal(app.read_text(RESULT_BOX), "9,900 BF", "result for 100 x 12 x 99")
        app.click(CALCULATE_BUTTON)  # once more: the focus on the button, nothing selected
        shot = os.path.join(artifacts, "kelvarin-window.png")
        desktop.screenshot(frame, shot)
        log(f"screenshot: {shot}")

        code = app.close_by_window_manager()
        check_equal(code, 0, "exit code after closing the window")


# Screens other than 96 pixels per inch: what the desktop sets, the client area the form's
# scaling gives there (in screen pixels), and the screenshot's name.
SCALED_SCREENS = {
    # A 125 % desktop: Qt keeps a scale factor of 1, the form scales by its text height 16/13.
    "xft-dpi-120": ({"resources": "Xft.dpi:\t120\n"}, {}, (400, 231), "kelvarin-window-125.png"),
    # Qt scales by 2; the position stays the designed screen pixel.
    "scale-factor-2": ({}, {"QT_SCALE_FACTOR": "2"}, (650, 376), "kelvarin-window-200.png"),
}


def scenario_scaled(binary, artifacts, scenario):
    desktop_options, env, client_size, shot_name = SCALED_SCREENS[scenario]
    with Desktop(failure_shot=failure_shot, **desktop_options) as desktop:
        app = Kelvarin(desktop, binary, env=env)
        frame = check_placement(desktop, app.window, client_size)
        app.activate()
        app.enter(100, 100, 100)
        app.key("Tab", "Return", "Tab")  # to the button, press it, on to the result box
        check_equal(app.copy_selection(), "83,333.33 BF", "result for 100 x 100 x 100")
        app.key("shift+Tab")  # the focus on the button, nothing selected
        os.makedirs(artifacts, exist_ok=True)
        shot = os.path.join(artifacts, shot_name)
        desktop.screenshot(frame, shot)
        log(f"screenshot: {shot}")
        check_equal(app.close_by_window_manager(), 0, "exit code after closing the window")


def scenario_calc(binary, locale):
    with new_desktop() as desktop:
        app = Kelvarin(desktop, binary, locale=locale)
        app.activate()
        check_equal(app.copy_selection(), "0", "selected text when the window opens (the "
                    "focus starts in the thickness field, its text selected)")
        examples = dict(worked_examples())
        for t, w, l in TYPED_EXAMPLES:
            english = examples[(t, w, l)]
            expected = localized(english, *LOCALE_SEPARATORS[locale])
            app.enter(t, w, l)
            app.click(CALCULATE_BUTTON)
            check_equal(app.read_text(RESULT_BOX), expected, f"{locale}: {t} x {w} x {l}")
            log(f"{locale}: {t} x {w} x {l} -> {expected!r}")
            app.key("Tab")  # from the result box round to the thickness field


def scenario_commit(binary):
    with new_desktop() as desktop:
        app = Kelvarin(desktop, binary)
        app.activate()
        app.key("Tab")
        app.type("1")
        app.key("Tab")
        app.type("12")
        app.key("shift+Tab", "shift+Tab")  # back to the thickness field, selected
        app.type("150")
        app.click(CALCULATE_BUTTON)  # the thickness field loses the focus to the button
        check_equal(app.read_text(RESULT_BOX), "100 BF", "result for 150 (over the maximum)")
        check_equal(app.read_text(THICKNESS_FIELD), "100", "thickness field after 150")


def scenario_paste(binary):
    with new_desktop() as desktop:
        app = Kelvarin(desktop, binary)
        app.activate()
        app.type("1")
        app.key("Tab", "Tab")
        app.type("12")  # the focus stays in the length field from here on
        desktop.set_clipboard("5000")
        app.open_context_menu(WIDTH_FIELD)
        app.choose_from_menu("a")  # Select &All
        app.open_context_menu(WIDTH_FIELD)
        app.choose_from_menu("p")  # &Paste
        check_equal(app.copy_selection([lambda: app.key("ctrl+a")]), "12",
                    "the focused field's text after using the menu (the length field keeps "
                    "the focus)")
        app.click(CALCULATE_BUTTON)
        check_equal(app.read_text(RESULT_BOX), "5,000 BF", "result for 1 x 5000 (pasted) x 12")
        check_equal(app.read_text(WIDTH_FIELD), "5000", "width field after the paste")


def scenario_two_copies(binary):
    with new_desktop() as desktop:
        first = Kelvarin(desktop, binary)
        second = Kelvarin(desktop, binary)
        check(first.window != second.window, "both copies found the same window")
        first.activate()
        first.enter(100, 100, 100)
        second.activate()
        second.enter(2, 4, 10)
        first.activate()
        first.click(CALCULATE_BUTTON)
        second.activate()
        second.click(CALCULATE_BUTTON)
        first.activate()
        check_equal(first.read_text(RESULT_BOX), "83,333.33 BF", "first copy's result")
        second.activate()
        check_equal(second.read_text(RESULT_BOX), "6.67 BF", "second copy's result")
        check_equal(first.close_by_window_manager(), 0, "first copy's exit code")
        check(second.process.poll() is None, "closing the first copy ended the second")
        check_equal(second.close_by_window_manager(), 0, "second copy's exit code")


def scenario_no_display(binary):
    drop = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY",
            "DBUS_SESSION_BUS_ADDRESS")
    base = {k: v for k, v in os.environ.items() if k not in drop and not k.startswith("LC_")}
    base.pop("LANG", None)
    for locale in (None, "C", "en_US.UTF-8"):
        env = dict(base)
        if locale:
            env["LC_ALL"] = locale
        try:
            done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure(f"LC_ALL={locale}: still running 20 s after starting with no display")
        lines = done.stderr.decode(errors="replace").splitlines()
        log(f"LC_ALL={locale}: exit {done.returncode}, stderr {lines!r}")
        check_equal(done.returncode, 1, f"LC_ALL={locale}: exit code with no display")
        check_equal(len(lines), 1, f"LC_ALL={locale}: lines on stderr")
        check(lines[0].startswith(f"{EXECUTABLE}: ") and "display" in lines[0],
              f"LC_ALL={locale}: the line does not say the display is missing: {lines[0]!r}")
        check_equal(done.stdout, b"", f"LC_ALL={locale}: standard output")


def scenario_session_end(binary):
    with new_desktop() as desktop:
        for signal_name in ("SIGTERM", "SIGHUP"):
            app = Kelvarin(desktop, binary)
            app.enter(2, 4, 10)  # some work in progress; nothing asks to be saved
            app.process.send_signal(getattr(signal, signal_name))
            try:
                code = app.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise Failure(f"still running 20 s after {signal_name}")
            check_equal(code, 0, f"exit code after {signal_name}")


def run():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    global failure_shot
    binary, data_dir, artifacts, scenario = sys.argv[1:]
    binary = os.path.abspath(binary)
    failure_shot = os.path.join(artifacts, f"failed-{scenario}.png")
    if os.path.exists(failure_shot):
        os.remove(failure_shot)
    if scenario == "window":
        scenario_window(binary, data_dir, artifacts)
    elif scenario.startswith("calc-"):
        locale = scenario[len("calc-"):]
        check(locale in LOCALE_SEPARATORS, f"no separators known for {locale}")
        scenario_calc(binary, locale)
    elif scenario in SCALED_SCREENS:
        scenario_scaled(binary, artifacts, scenario)
    elif scenario == "commit":
        scenario_commit(binary)
    elif scenario == "paste":
        scenario_paste(binary)
    elif scenario == "two-copies":
        scenario_two_copies(binary)
    elif scenario == "no-display":
        scenario_no_display(binary)
    elif scenario == "session-end":
        scenario_session_end(binary)
    else:
        raise Failure(f"unknown scenario {scenario}")
    log(f"{scenario}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
