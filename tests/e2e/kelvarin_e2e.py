# SPDX-License-Identifier: MIT
"""The real program in the end-to-end runs: its identity and designed geometry, the worked
examples, and the program on a throw-away desktop driven as a person does: real key presses and
mouse clicks through the X server (xdotool), the clipboard read from outside (xclip).

The checks (e2e_harness) and the desktop (x11_desktop) are imported from here as well.
Only the Python standard library is used.
"""

import os
import select
import subprocess
import uuid

from e2e_harness import (SKIP, Failure, check, check_equal, log, main, poll,  # noqa: F401
                         require_tools)
from kelvarin_identity import APP_ID, EXECUTABLE, ICON_SIZES, NAME, PACKAGE  # noqa: F401
from stuck_diagnosis import stacks_of, windows_report
from x11_desktop import Desktop  # noqa: F401

WINDOW_TITLE = NAME

# The window as designed: outer frame's top-left corner and the client area's size.
FRAME_POSITION = (519, 129)
CLIENT_SIZE = (325, 188)

# Client-area points a person aims at: the middle of each text area (left of the spin
# buttons) and of the button.
THICKNESS_FIELD = (222, 42)
WIDTH_FIELD = (222, 66)
LENGTH_FIELD = (222, 90)
RESULT_BOX = (242, 122)
CALCULATE_BUTTON = (24 + 136, 144 + 12)

# What an install puts under its prefix, and nothing else.
INSTALLED_FILES = sorted(
    [f"bin/{EXECUTABLE}",
     f"share/applications/{APP_ID}.desktop",
     f"share/metainfo/{APP_ID}.metainfo.xml",
     f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     f"share/man/man1/{EXECUTABLE}.1.gz",
     f"share/doc/{PACKAGE}/copyright",
     f"share/doc/{PACKAGE}/changelog.gz"]
    + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])


# The worked examples of the calculation: one table for every test level.
WORKED_EXAMPLES_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                     "data", "worked_examples.tsv")


def worked_examples(in_field_range=True):
    """((thickness, width, length), result text with "." and ",") for each row of the table;
    only those a user can type into the fields (0..100) unless in_field_range is False."""
    rows = []
    with open(WORKED_EXAMPLES_TABLE, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    for line in lines[1:]:  # the first is the header
        t, w, l, result = line.split("\t")
        dims = (int(t), int(w), int(l))
        if not in_field_range or all(0 <= v <= 100 for v in dims):
            rows.append((dims, result))
    return rows


def localized(english, decimal, group):
    """A result text written with "." and "," in other separators."""
    return "".join(decimal if c == "." else group if c == "," else c for c in english)



class Kelvarin:
    """The program running on a Desktop, driven by real X input."""

    def __init__(self, desktop, executable, locale="en_US.UTF-8", env=None, args=(), visible=True,
                 wrapper=()):
        """Starts the program with args; waits for its window, mapped on the screen if visible.
        env: variables to set, or to remove where the value is None; wrapper: a command that
        execs the program (the program and its arguments last), so the pid stays the program's."""
        self.desktop = desktop
        self.visible = visible
        self.env = dict(desktop.env)
        self.env["LC_ALL"] = locale
        for name, value in (env or {}).items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.stderr_path = os.path.join(desktop.dir, f"kelvarin-{uuid.uuid4().hex[:8]}.err")
        self.process = desktop.spawn([*wrapper, executable, *args], env=self.env,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(self.stderr_path, "wb"))
        try:
            self.window = poll(f"the window of {executable} (pid {self.process.pid}) to map",
                               self._find_window)
        except Failure as failure:
            if self.process.poll() is not None:
                raise
            # Still running but no window: what was it doing, and what do the X server and
            # the window manager hold of it?
            raise Failure(f"{failure}\n--- its stderr so far:\n{self.stderr()}\n"
                          f"--- its threads:\n{stacks_of(self.process.pid)}\n"
                          f"--- its windows:\n{windows_report(desktop, self.process.pid)}"
                          ) from None

    def _find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with {self.process.returncode} before its window "
                          f"mapped: {self.stderr()}")
        only_visible = ["--onlyvisible"] if self.visible else []
        found = self.desktop.output(["xdotool", "search", "--all", *only_visible, "--pid",
                                     str(self.process.pid), "--name", f"^{WINDOW_TITLE}$"],
                                    check_status=False).split()
        return int(found[0]) if len(found) == 1 else None

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read().strip()

    def visible_windows(self):
        return self.desktop.output(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.process.pid), "--name", ""],
                                   check_status=False).split()

    def activate(self):
        self.desktop.xdotool("windowactivate", "--sync", self.window)
        poll("the window to have the focus",
             lambda: self.desktop.xdotool("getwindowfocus").strip() == str(self.window))

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "20", *keys)

    def click(self, point, button=1):
        """Moves the pointer to a client-area point and clicks there."""
        x, y = point
        left, top, _, _ = self.desktop.geometry(self.window)
        target = f"x:{left + x} y:{top + y} "
        # (mousemove --sync would wait forever when the pointer is already there.)
        self.desktop.xdotool("mousemove", "--window", self.window, x, y)
        poll(f"the pointer at {target.strip()}",
             lambda: self.desktop.xdotool("getmouselocation").startswith(target))
        self.desktop.xdotool("click", button)

    def copy_selection(self, before_copy=()):
        """Ctrl+C in the focused control; what it put on the clipboard ("" if nothing)."""
        sentinel = f"<nothing copied {uuid.uuid4().hex[:6]}>"
        self.desktop.set_clipboard(sentinel)
        for step in before_copy:
            step()
        self.key("ctrl+c")

        def copied():
            text = self.desktop.clipboard()
            return text if text not in (None, sentinel) else None

        try:
            return poll("the copied text on the clipboard", copied, timeout=3)
        except Failure:
            return ""

    def read_text(self, point):
        """What a box shows: click into it, select all, copy, read the clipboard from outside."""
        text = self.copy_selection([lambda: self.click(point), lambda: self.key("ctrl+a")])
        check(text, f"nothing was copied from the box at {point}")
        return text

    def open_context_menu(self, point):
        """Right-click (press and release) at point; returns once the menu is up."""
        before = set(self.visible_windows())
        self.click(point, button=3)
        poll("the context menu", lambda: set(self.visible_windows()) - before)

    def choose_from_menu(self, accelerator):
        """Picks a menu item by its underlined letter and waits for the menu to close."""
        menus = set(self.visible_windows()) - {str(self.window)}
        self.key(accelerator)
        poll("the menu to close", lambda: not (set(self.visible_windows()) & menus))

    def enter(self, thickness, width, length):
        """From the thickness field (text selected): type each value, Tab to the next."""
        self.type(str(thickness))
        self.key("Tab")
        self.type(str(width))
        self.key("Tab")
        self.type(str(length))

    def close_by_window_manager(self, timeout=20, attempts=3):
        """Alt+F4, which openbox turns into a close request; returns the exit code.

        Now and then openbox has not yet taken the window as its active one when the key
        arrives (the X focus is already there), and the key closes nothing. A window that
        ignored close requests would ignore every attempt, so trying again hides no fault."""
        for attempt in range(1, attempts + 1):
            self.activate()
            self.key("alt+F4")
            try:
                return self.process.wait(timeout=timeout / attempts)
            except subprocess.TimeoutExpired:
                log(f"still running after Alt+F4 (attempt {attempt} of {attempts})")
        raise Failure(f"the program was still running {timeout} s after Alt+F4, "
                      f"pressed {attempts} times")
