#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian package as a user would make it (cpack -G DEB, into a folder of its own) has the
expected control fields and files, and lintian finds nothing in it: no error, no warning, and no
informational, pedantic or experimental tag either unless ACCEPTED below gives the reason.
The package is not installed, so this runs anywhere lintian is (scripts/setup.sh installs it).

usage: check_lintian.py BUILD_DIR CPACK_COMMAND
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_package import build_package, check_package_file
from kelvarin_e2e import check, log, main, require_tools

# Tags below warning level that are accepted, each with the reason. Errors and warnings never are.
ACCEPTED = {}

# "E: kelvarin: no-copyright-file", "I: kelvarin: tag-name [usr/bin/kelvarin]" ...
TAG_LINE = re.compile(r"^(?P<level>[EWIPXCO]): (?P<package>[^:]+): (?P<tag>\S+)(?P<detail>.*)$")


def lintian(deb):
    argv = ["lintian", "--display-info", "--pedantic", "--display-experimental",
            "--tag-display-limit", "0", "--fail-on", "none", deb]
    done = subprocess.run(argv, capture_output=True, text=True, timeout=240)
    log(f"$ {' '.join(argv)}  (exit {done.returncode})\n{done.stdout.strip()}")
    # Lintian complains about being run as root on stderr; anything else there is its own trouble.
    trouble = [line for line in done.stderr.splitlines() if "root privileges" not in line]
    check(done.returncode == 0 and not trouble,
          f"lintian did not run through (exit {done.returncode}):\n{done.stderr.strip()}")
    return [TAG_LINE.match(line) for line in done.stdout.splitlines() if TAG_LINE.match(line)]


def run():
    build_dir, cpack = sys.argv[1:3]
    require_tools("lintian", "dpkg-deb", cpack)
    version = subprocess.run(["lintian", "--version"], capture_output=True, text=True).stdout
    log(version.strip())
    work = tempfile.mkdtemp(prefix="kelvarin-lintian-")
    try:
        deb = build_package(build_dir, cpack, work)
        check_package_file(deb)
        tags = lintian(deb)
        refused = [t.group(0) for t in tags
                   if t.group("level") in "EW" or t.group("tag") not in ACCEPTED]
        for t in tags:
            if t.group(0) not in refused:
                log(f"accepted: {t.group(0)} ({ACCEPTED[t.group('tag')]})")
        check(not refused, "lintian reports:\n" + "\n".join(refused))
        log(f"lintian: clean ({len(tags)} accepted tags)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(run, seconds=280)
