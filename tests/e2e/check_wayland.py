#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program natively on Wayland (Qt's Wayland platform on weston), read and driven over
AT-SPI.

usage: check_wayland.py KELVARIN_BINARY PYTHON_WITH_PYATSPI SCENARIO

Scenarios:
  headless  weston's headless backend, as CI runs it: the window's title, application id and
            fixed size as the compositor is asked for them, its controls and texts, a
            calculation, and the end of the session closing it with exit code 0
  keys      weston nested in Xvfb (its X11 backend), so the session has a keyboard: the first
            focus, typing, the Tab order and the keys on the button, through the compositor

Skipped (exit code 77) where weston or Qt's Wayland plugin is not installed, except in CI.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import APP_ID, CLIENT_SIZE, WINDOW_TITLE, Failure, check, check_equal, log, main
from wayland_session import WaylandKelvarin, WaylandSession, skip_or_fail_when_unavailable

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")
BACKENDS = {"headless": "headless", "keys": "x11"}


def run_probe(session, python, *options):
    probe = session.spawn([python, PROBE, *options], stdout=sys.stdout, stderr=sys.stderr)
    try:
        code = probe.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure("the AT-SPI probe did not finish in 60 s")
    check(code == 0, f"the AT-SPI probe failed (exit {code})")


def check_toplevel(session):
    """What the program asked of the compositor for its window."""
    size = "{}, {}".format(*CLIENT_SIZE)
    check_equal(session.requests("xdg_toplevel", "set_title")[-1:], [f'"{WINDOW_TITLE}"'],
                "the window's title")
    check_equal(session.requests("xdg_toplevel", "set_app_id"), [f'"{APP_ID}"'],
                "the window's application id")
    minimum = session.requests("xdg_toplevel", "set_min_size")
    maximum = session.requests("xdg_toplevel", "set_max_size")
    log(f"minimum sizes asked for: {minimum}; maximum sizes: {maximum}")
    check_equal(minimum[-1:], [size], "the window's minimum size")
    check_equal(maximum[-1:], [size], "the window's maximum size (fixed: the same)")


def run():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    binary, python, scenario = sys.argv[1:]
    check(scenario in BACKENDS, f"unknown scenario {scenario}")
    skipped = skip_or_fail_when_unavailable(BACKENDS[scenario])
    if skipped:
        return skipped
    check(subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0,
          f"{python} cannot import pyatspi (Debian package python3-pyatspi)")
    with WaylandSession(BACKENDS[scenario]) as session:
        app = WaylandKelvarin(session, os.path.abspath(binary))
        check_toplevel(session)
        if scenario == "headless":
            run_probe(session, python, "--no-keyboard")
        else:
            run_probe(session, python, "--keys")
        check(app.process.poll() is None, "the program ended while being driven over AT-SPI")
        check_equal(app.end_session(), 0, "exit code when the session ends")
    log(f"wayland {scenario}: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=100)
