#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A Qt Test of the program's parts, run on a real X server with openbox (Qt's xcb platform)
rather than offscreen: for the parts that read or write the X server itself. No row may be
skipped there, and the test's output must hold each EXPECTED text.

usage: check_on_x11.py QT_TEST_BINARY [EXPECTED...]
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import Desktop, Failure, check, check_equal, log, main


def run():
    binary, expected = os.path.abspath(sys.argv[1]), sys.argv[2:]
    name = os.path.basename(binary)
    with Desktop() as desktop:
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb")
        try:
            done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure(f"{name} did not end in 60 s")
        log(done.stdout.strip())
        check("SKIP   :" not in done.stdout, f"{name} skipped a row on the X server")
        for text in expected:
            check(text in done.stdout, f"{name} did not print {text!r}")
        check_equal(done.returncode, 0, f"exit code of {name} ({done.stderr.strip()})")
    log(f"{name} on X11: passed")
    return 0


if __name__ == "__main__":
    main(run, seconds=90)
