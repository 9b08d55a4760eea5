#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual page renders without a single warning, by groff (what man uses) and by mandoc's
lint, and has the sections a Debian manual page has, in their usual order.

usage: check_manpage.py MANUAL_PAGE
"""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import EXECUTABLE, check, check_equal, log, main, require_tools
from kelvarin_identity import VERSION

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SIGNALS", "ENVIRONMENT",
            "FILES", "EXAMPLES", "SEE ALSO"]


def silent(argv):
    """Runs a checker that reports problems on its output; returns what it printed."""
    require_tools(argv[0])
    done = subprocess.run(argv, capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    output = (done.stdout + done.stderr).strip()
    log(f"$ {' '.join(argv)}  (exit {done.returncode})" + (f"\n{output}" if output else ""))
    check(done.returncode == 0 and not output, f"{argv[0]} reports problems:\n{output}")


def run():
    page = sys.argv[1]
    # -ww: every warning; -z: no output but the warnings. -t: tables, should there be any.
    silent(["groff", "-ww", "-z", "-t", "-man", page])
    silent(["mandoc", "-T", "lint", "-W", "style", page])

    with open(page) as f:
        source = f.read()
    sections = [s.strip('"') for s in re.findall(r"^\.SH (.+)$", source, re.MULTILINE)]
    check_equal(sections, SECTIONS, "sections")

    rendered = subprocess.run(["mandoc", "-T", "utf8", "-O", "width=80", page],
                              capture_output=True, text=True, timeout=60).stdout
    plain = re.sub(r".\x08", "", rendered)  # no overstriking (bold, underline)
    check(re.search(rf"^\s+{EXECUTABLE} - \S", plain, re.MULTILINE),
          f"NAME does not read '{EXECUTABLE} - what it does'")
    check(f"{EXECUTABLE} {VERSION}" in plain, f"the footer does not name {EXECUTABLE} {VERSION}")
    wide = [line for line in plain.splitlines() if len(line) > 80]
    check(not wide, "lines wider than 80 columns:\n" + "\n".join(wide))
    log("manual page: clean")


if __name__ == "__main__":
    main(run, seconds=100)
