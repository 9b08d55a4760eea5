#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program as assistive technology sees it: on a throw-away desktop with the accessibility
bus running, atspi_probe.py finds the window and its controls by role and name, fills in the
fields, presses the button and reads the result, all over AT-SPI; then atspi_hostile.py makes
every text, editable-text and value call with arguments far outside the texts, each under a time
limit, and the program must still be running after them.

usage: check_accessibility.py KELVARIN_BINARY PYTHON_WITH_PYATSPI
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import Desktop, Failure, Kelvarin, check, log, main

HERE = os.path.dirname(os.path.abspath(__file__))
PROBES = ("atspi_probe.py", "atspi_hostile.py")


def run():
    binary, python = sys.argv[1:3]
    check(subprocess.run([python, "-c", "import pyatspi"], capture_output=True).returncode == 0,
          f"{python} cannot import pyatspi (Debian package python3-pyatspi)")
    with Desktop(accessibility=True) as desktop:
        app = Kelvarin(desktop, os.path.abspath(binary), locale="en_US.UTF-8",
                       env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        app.activate()
        for script in PROBES:
            probe = desktop.spawn([python, os.path.join(HERE, script)], stdout=sys.stdout,
                                  stderr=sys.stderr)
            try:
                code = probe.wait(timeout=40)
            except subprocess.TimeoutExpired:
                raise Failure(f"{script} did not finish in 40 s")
            check(code == 0, f"{script} failed (exit {code})")
            check(app.process.poll() is None, f"the program ended while {script} drove it")
    log("accessibility: passed")


if __name__ == "__main__":
    main(run, seconds=100)
