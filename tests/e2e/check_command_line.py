#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The command line of the real program.

usage: check_command_line.py KELVARIN_BINARY SCENARIO

Scenarios:
  table      each row of OPTIONS through the program: exit code, stdout and stderr; --help and
             --version also on a display, where they answer just the same and open nothing
  minimized  --minimized and -iconic: the window opens iconified (WM_STATE Iconic, not mapped);
             restoring it shows it in its normal state, at its place, with the focus in the
             thickness field
  qt-options Qt's own options still reach Qt: -display picks the display, -qwindowgeometry
             places the window, -platform and -style are taken
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (CALCULATE_BUTTON, CLIENT_SIZE, EXECUTABLE, FRAME_POSITION, RESULT_BOX,
                          Desktop, Failure, Kelvarin, check, check_equal, log, main, poll)
from kelvarin_identity import LICENSE, VERSION

USAGE = re.compile(rf"Usage: {EXECUTABLE} \[--minimized\] \[Qt option \.\.\.\]\n.*"
                   r"-h, --help.*-v, --version.*--minimized, -iconic.*\n", re.S)
VERSION_TEXT = re.compile(rf"{EXECUTABLE} {re.escape(VERSION)}\nCopyright \(C\) \d{{4}} [^\n]+\n"
                          rf"License {LICENSE}: <https://spdx\.org/licenses/{LICENSE}\.html>\.\n"
                          r"This is free software: [^\n]+\nThere is NO WARRANTY[^\n]+\n")
NO_DISPLAY = re.compile(rf"{EXECUTABLE}: cannot start, no usable display: [^\n]+\n")


def refused(what):
    return f"{EXECUTABLE}: {what}; see '{EXECUTABLE} --help'\n"


# arguments, exit code, stdout, stderr (a text is compared whole, a pattern must match it all).
# Run without a display: what is accepted and would start ends with the no-display line.
# clang-format-like layout: one row per line.
OPTIONS = [
    (["--help"],                         0, USAGE,        ""),
    (["-h"],                             0, USAGE,        ""),
    (["--version"],                      0, VERSION_TEXT, ""),
    (["-v"],                             0, VERSION_TEXT, ""),
    (["--version", "--help"],            0, VERSION_TEXT, ""),
    (["-platform", "xcb", "--help"],     0, USAGE,        ""),
    (["--bogus"],                        2, "",           refused("unknown option '--bogus'")),
    (["--help", "--minimised"],          2, "",           refused("unknown option '--minimised'")),
    (["-display"],                       2, "",           refused("option '-display' needs a value")),
    (["boards.txt"],                     2, "",           refused("unexpected argument 'boards.txt'")),
    (["--minimized"],                    1, "",           NO_DISPLAY),
    (["-iconic", "-style=Fusion"],       1, "",           NO_DISPLAY),
]

# Variables that would give the program a display or a session.
NO_SESSION = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY",
              "DBUS_SESSION_BUS_ADDRESS")


def matches(seen, expected):
    return expected.fullmatch(seen) is not None if isinstance(expected, re.Pattern) \
        else seen == expected


def run_row(binary, arguments, code, stdout, stderr, env, where):
    try:
        done = subprocess.run([binary, *arguments], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure(f"{arguments} {where}: still running after 20 s")
    log(f"{arguments} {where}: exit {done.returncode}, stdout {done.stdout[:40]!r}..., "
        f"stderr {done.stderr!r}")
    check_equal(done.returncode, code, f"{arguments} {where}: exit code")
    check(matches(done.stdout, stdout), f"{arguments} {where}: stdout {done.stdout!r}")
    check(matches(done.stderr, stderr), f"{arguments} {where}: stderr {done.stderr!r}")


def scenario_table(binary):
    without = {k: v for k, v in os.environ.items() if k not in NO_SESSION}
    for row in OPTIONS:
        run_row(binary, *row, env=without, where="without a display")
    with Desktop() as desktop:
        for arguments, code, stdout, stderr in OPTIONS:
            if code == 0:
                run_row(binary, arguments, code, stdout, stderr, desktop.env, "on a display")
        windows = desktop.output(["xdotool", "search", "--name", "."], check_status=False)
        log(f"windows on the display afterwards: {windows.split()}")


def wm_state(desktop, window):
    found = re.search(r"window state: (\w+)", desktop.prop(window, "WM_STATE"))
    return found.group(1) if found else None


def map_state(desktop, window):
    info = desktop.output(["xwininfo", "-id", str(window)])
    return re.search(r"Map State: (\w+)", info).group(1)


def wait_for_state(desktop, window, state, what):
    """Polls WM_STATE for state; a timeout says which states and map states were seen."""
    seen = []

    def reached():
        now = (wm_state(desktop, window), map_state(desktop, window))
        if not seen or seen[-1] != now:
            seen.append(now)
        return now[0] == state

    try:
        poll(f"{what}: WM_STATE {state}", reached)
    except Failure as failure:
        raise Failure(f"{failure}; (WM_STATE, map state) seen: {seen}")


def scenario_minimized(binary):
    for flag in ("--minimized", "-iconic"):
        with Desktop() as desktop:
            app = Kelvarin(desktop, binary, args=[flag], visible=False)
            wait_for_state(desktop, app.window, "Iconic", flag)
            check_equal(map_state(desktop, app.window), "IsUnMapped", f"{flag}: map state")
            check(desktop.xdotool("getwindowfocus").strip() != str(app.window),
                  f"{flag}: the minimized window has the focus")

            app.activate()  # as a click on its taskbar entry: openbox restores and focuses it
            wait_for_state(desktop, app.window, "Normal", flag)
            check_equal(map_state(desktop, app.window), "IsViewable", f"{flag}: map state")
            net_state = desktop.prop(app.window, "_NET_WM_STATE")
            check("HIDDEN" not in net_state and "MAXIMIZED" not in net_state,
                  f"{flag}: not in its normal state: {net_state.strip()}")
            _, _, width, height = desktop.geometry(app.window)
            check_equal((width, height), CLIENT_SIZE, f"{flag}: client area size")
            # (openbox animates the restore: the frame reaches its place a moment later)
            frame = desktop.frame_of(app.window)
            poll(f"{flag}: the frame's top-left corner at {FRAME_POSITION}",
                 lambda: desktop.geometry(frame)[:2] == FRAME_POSITION, timeout=5)

            # The focus is in the thickness field: 2, Tab, 4, Tab, 10 fill the three fields.
            app.enter(2, 4, 10)
            app.click(CALCULATE_BUTTON)
            check_equal(app.read_text(RESULT_BOX), "6.67 BF", f"{flag}: 2 x 4 x 10 after restoring")
            check_equal(app.close_by_window_manager(), 0, f"{flag}: exit code")
            log(f"{flag}: opened iconified, restored normal with the focus in the thickness field")


def scenario_qt_options(binary):
    with Desktop() as desktop:
        # No DISPLAY: only -display can tell the program where to open.
        app = Kelvarin(desktop, binary, env={"DISPLAY": ""},
                       args=["-platform", "xcb", "-display", desktop.display, "-style", "Fusion",
                             "-qwindowgeometry", "+40+60"])
        _, _, width, height = desktop.geometry(app.window)
        check_equal((width, height), CLIENT_SIZE, "client area size")
        frame = desktop.frame_of(app.window)
        poll("the frame's top-left corner at (40, 60), as -qwindowgeometry asks",
             lambda: desktop.geometry(frame)[:2] == (40, 60), timeout=5)
        app.process.terminate()  # the session ends
        check_equal(app.process.wait(timeout=20), 0, "exit code")
        check_equal(app.stderr(), "", "stderr")


def run():
    if len(sys.argv) != 3:
        raise Failure(__doc__)
    binary, scenario = sys.argv[1:]
    scenarios = {"table": scenario_table, "minimized": scenario_minimized,
                 "qt-options": scenario_qt_options}
    if scenario not in scenarios:
        raise Failure(f"unknown scenario {scenario}")
    scenarios[scenario](binary)
    log(f"{scenario}: passed")


if __name__ == "__main__":
    main(run, seconds=110)
