#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Uses the running program the way a screen reader does, over AT-SPI (pyatspi).

Run inside a throw-away session (X11 or Wayland), with the session's bus; the program must
already be running with its accessibility bridge on. Exits 0 when every check passes, 1
otherwise.

usage: atspi_probe.py [--no-keyboard] [--keys]
  --no-keyboard  the session has no keyboard (weston's headless backend), so no control can
                 have the keyboard focus: the first focus is not checked
  --keys         after the AT-SPI checks, types on the session's keyboard (xdotool on the X
                 server the compositor reads its keys from) and follows the focus and results
"""

import argparse
import subprocess
import sys
import time

import pyatspi

from kelvarin_e2e import NAME, WINDOW_TITLE, Failure, poll

APP_NAME = NAME
FRAME_NAME = WINDOW_TITLE
FIELDS = ("Thickness in nches", "Width in inches", "Length in feet")
BUTTON = "Calculate Board Foot"
RESULT = "Board Foot"
CLIENT_SIZE = (325, 188)

# How each case sets the fields, the values, and what the result box then shows.
CASES = [
    ("Value.currentValue", (100, 100, 100), "83,333.33 BF"),
    ("EditableText.setTextContents", (2, 4, 10), "6.67 BF"),
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAILED: {message}", flush=True)
    return condition


def wait_for(what, probe, timeout=20.0):
    try:
        return poll(what, probe, timeout)
    except Failure as failure:
        raise SystemExit(f"FAILED: {failure}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    return node.queryText().getText(0, -1)


def has_focus(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in desktop if a is not None and a.name == APP_NAME), None)


class Window:
    """The program's window and its controls, found by role and name."""

    def __init__(self):
        app = wait_for(f"the application {APP_NAME!r} on the accessibility bus",
                       find_application)
        print(f"application {app.name!r}, toolkit {app.get_toolkit_name()!r}", flush=True)
        windows = [c for c in app if c is not None]
        print("top-level: " + ", ".join(f"{w.getRoleName()} {w.name!r}" for w in windows))
        self.frame = next((w for w in windows if w.name == FRAME_NAME), None)
        if self.frame is None:
            raise SystemExit(f"FAILED: no top-level object named {FRAME_NAME!r}")
        self.everything = list(descendants(self.frame))
        for node in self.everything:
            print(f"  {node.getRoleName()}: {node.name!r}")
        self.fields = [self.named(n, pyatspi.ROLE_SPIN_BUTTON) for n in FIELDS]
        self.labels = [self.named(n, pyatspi.ROLE_LABEL) for n in FIELDS + (RESULT,)]
        self.button = self.named(BUTTON, pyatspi.ROLE_PUSH_BUTTON)
        self.result = self.named(RESULT, pyatspi.ROLE_TEXT)

    def named(self, name, role):
        matches = [n for n in self.everything if n.name == name and n.getRole() == role]
        if len(matches) != 1:
            seen = [n.getRoleName() for n in self.everything if n.name == name]
            raise SystemExit(f"FAILED: expected one {pyatspi.Atspi.Role.get_name(role)} named "
                             f"{name!r}; objects with that name: {seen}")
        return matches[0]

    def focused(self):
        return [n.name or n.getRoleName() for n in self.everything if has_focus(n)]


def check_window(window, keyboard):
    frame = window.frame
    check(frame.getRole() == pyatspi.ROLE_FRAME,
          f"the window {FRAME_NAME!r} has the role {frame.getRoleName()!r}, not 'frame'")
    extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check((extents.width, extents.height) == CLIENT_SIZE,
          f"the window is {extents.width} x {extents.height}, not {CLIENT_SIZE}")
    for field in window.fields:
        check(text_of(field) == "0", f"{field.name!r} shows {text_of(field)!r} at start")
    check(text_of(window.result) == "", f"the result box shows {text_of(window.result)!r} "
          "at start")
    if keyboard:
        check(has_focus(window.fields[0]),
              f"{FIELDS[0]!r} does not have the focus when the window opens; focused: "
              f"{window.focused()}")
    for field in window.fields:
        value = field.queryValue()
        check((value.minimumValue, value.maximumValue) == (0, 100),
              f"{field.name!r}: range {value.minimumValue}..{value.maximumValue}, not 0..100")


def check_cases(window):
    actions = window.button.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    print(f"button actions: {names}")
    check(actions.nActions > 0, "the button offers no action")
    for how, values, expected in CASES:
        for field, v in zip(window.fields, values):
            if how.startswith("Value"):
                field.queryValue().currentValue = v
            else:
                field.queryEditableText().setTextContents(str(v))
            check(text_of(field) == str(v),
                  f"{how}: {field.name!r} shows {text_of(field)!r} after setting {v}")
        actions.doAction(0)
        try:
            wait_for(f"the result {expected!r}", lambda: text_of(window.result) == expected, 10)
        except SystemExit:
            pass
        shown = text_of(window.result)
        check(shown == expected, f"{how}: {values} gave {shown!r}, expected {expected!r}")
        print(f"{how}: {values} -> {shown!r}", flush=True)


def check_keys(window):
    """Real keys through the compositor's keyboard: typing, Tab order, keys on the button."""
    by_name = {n.name: n for n in window.fields + [window.button]}
    by_name["result box"] = window.result

    def keys(*sequence):
        subprocess.run(["xdotool", "key", "--delay", "30", *sequence], check=True)

    def typed(text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)

    def expect_focus(name, after):
        node = by_name[name]
        try:
            poll(f"the focus on {name!r}", lambda: has_focus(node), timeout=5)
        except Failure:
            check(False, f"after {after}: the focus is on {window.focused()}, not {name!r}")

    def expect_result(text, after):
        try:
            poll(f"the result {text!r}", lambda: text_of(window.result) == text, timeout=5)
        except Failure:
            check(False, f"after {after}: the result box shows {text_of(window.result)!r}, "
                  f"not {text!r}")

    expect_focus(FIELDS[0], "the window opened")
    typed("100")
    keys("Tab")
    expect_focus(FIELDS[1], "Tab")
    typed("100")
    keys("Tab")
    typed("100")
    keys("Tab")
    expect_focus(BUTTON, "Tab from the length field")
    keys("Return")
    expect_result("83,333.33 BF", "Return on the button")
    for field in window.fields:
        check(text_of(field) == "100", f"{field.name!r} shows {text_of(field)!r}, not '100'")
    keys("Tab")
    expect_focus("result box", "Tab from the button")
    keys("Tab")
    expect_focus(FIELDS[0], "Tab from the result box")
    keys("shift+Tab", "shift+Tab")
    expect_focus(BUTTON, "Shift+Tab twice from the thickness field")
    keys("Left")
    expect_focus(FIELDS[2], "Left on the button")
    typed("50")
    keys("Return")
    time.sleep(0.3)  # Enter in a field presses nothing: the result stays
    expect_result("83,333.33 BF", "Return in the length field")
    keys("Down")  # the field steps down: 49
    keys("Tab", "space")
    expect_result("40,833.33 BF", "Down in the length field, then Space on the button")
    print("keys: typing, Tab order, Return and Space on the button, arrows", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-keyboard", action="store_true")
    parser.add_argument("--keys", action="store_true")
    args = parser.parse_args()

    window = Window()
    check_window(window, keyboard=not args.no_keyboard)
    if args.keys:
        check_keys(window)
    else:
        check_cases(window)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
