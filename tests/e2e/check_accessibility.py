#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program as assistive technology sees it: on a throw-away desktop with the accessibility
bus running, atspi_probe.py finds the window and its controls by role and name, fills in the
fields, presses the button and reads the result, all over AT-SPI.

usage: check_accessibility.py KELVARIN_BINARY PYTHON_WITH_PYATSPI
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import Desktop, Failure, Kelvarin, check, log, main

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")


def run():
    binary, python = sys.argv[1:3]
    check(subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0,
          f"{python} cannot import pyatspi (Debian package python3-pyatspi)")
    with Desktop(accessibility=True) as desktop:
        app = Kelvarin(desktop, os.path.abspath(binary), locale="en_US.UTF-8",
                       env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        app.activate()
        probe = desktop.spawn([python, PROBE], stdout=sys.stdout, stderr=sys.stderr)
        try:
            code = probe.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Failure("the AT-SPI probe did not finish in 60 s")
        check(code == 0, f"the AT-SPI probe failed (exit {code})")
        check(app.process.poll() is None, "the program ended while being driven over AT-SPI")
    log("accessibility: passed")


if __name__ == "__main__":
    main(run, seconds=100)
