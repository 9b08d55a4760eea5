#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The box that reports a failed start-up, on a real X server with a window manager: the test
program startup_failure_test runs there (Qt's xcb platform) and reads the box's caption back
from the X server, where a display name appended by Qt would show.

usage: check_startup_failure.py STARTUP_FAILURE_TEST_BINARY
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import Desktop, Failure, check, check_equal, log, main


def run():
    binary = os.path.abspath(sys.argv[1])
    with Desktop() as desktop:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        try:
            done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure("the start-up failure test did not end in 60 s")
        log(done.stdout.strip())
        check("caption on the X server" in done.stdout,
              "the test did not read the caption from the X server")
        check_equal(done.returncode, 0, f"exit code of the test ({done.stderr.strip()})")
    log("start-up failure box on X11: passed")


if __name__ == "__main__":
    main(run, seconds=90)
